// Reading XML files: the framework's reader against libexpat in the same
// program, both from the whole file in memory. Documents: a 1 MB
// settings-style file (goal: at most twice expat's time), 100,000 nested
// elements (goal: under a second; the section path must not be copied per
// node), and, when the system has one, a large XML file of outside origin.
// The run ends with each reader's time as a multiple of expat's.
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include "PeerRatio.h"

#include <benchmark/benchmark.h>
#ifdef QUILL_HAVE_EXPAT
#include <expat.h>
#endif

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document written to a temporary file for the run and removed at exit.
struct TempDocument {
    std::string path;
    TempDocument(const std::string& name, const std::string& text)
        : path("/tmp/quill_bench_xml_" + std::to_string(::getpid()) + "_" + name + ".xml") {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempDocument() { std::remove(path.c_str()); }
};

// Levels of customers with attributes, text and entities, like the game's
// settings files, repeated to a little over 1 MB.
std::string settingsDocument() {
    std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Levels>\n";
    for (int level = 0; doc.size() < 1024 * 1024; ++level) {
        doc += "\t<Level_" + std::to_string(level) + " time_gold=\"" + std::to_string(120 + level) +
               "\" time_silver=\"" + std::to_string(180 + level) + "\" money=\"250\" smiles=\"0.75\">\n";
        for (int c = 0; c < 8; ++c)
            doc += "\t\t<Client type=\"" + std::to_string(c % 4) + "\" delay=\"" + std::to_string(300 + c * 17) +
                   "\" order=\"burger &amp; fries\"/>\n";
        doc += "\t\t<Comment>Level " + std::to_string(level) +
               " brings   the lunch rush &lt;fast&gt; and a few   picky customers.</Comment>\n";
        doc += "\t</Level_" + std::to_string(level) + ">\n";
    }
    doc += "</Levels>\n";
    return doc;
}

std::string nestedDocument(int depth) {
    std::string doc;
    doc.reserve(size_t(depth) * 9);
    for (int i = 0; i < depth; ++i)
        doc += "<e>";
    for (int i = 0; i < depth; ++i)
        doc += "</e>";
    return doc;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shared MIME database: a large file written by others. The framework's
// reader takes no document types, so both readers get it without its
// declaration; empty when the system has none.
std::string outsideDocument() {
    std::string doc = readWhole("/usr/share/mime/packages/freedesktop.org.xml");
    const size_t doctype = doc.find("<!DOCTYPE");
    const size_t end = doctype == std::string::npos ? std::string::npos : doc.find("]>", doctype);
    if (end != std::string::npos)
        doc.erase(doctype, end + 2 - doctype);
    return doc;
}

void BM_QuillXMLReader(benchmark::State& state, const std::string* path) {
    const std::wstring wide = Quill::NarrowToWide(*path);
    size_t nodes = 0;
    for (auto _ : state) {
        Quill::XMLParser parser;
        if (!parser.OpenFile(wide)) {
            state.SkipWithError("cannot open the document");
            return;
        }
        Quill::XMLElement element;
        nodes = 0;
        while (parser.NextElement(&element))
            ++nodes;
        if (parser.HasFailed()) {
            state.SkipWithError(("the reader failed: " + Quill::WideToNarrow(parser.GetErrorText())).c_str());
            return;
        }
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
}

#ifdef QUILL_HAVE_EXPAT
struct ExpatCount {
    size_t nodes = 0;
};

void BM_ExpatReader(benchmark::State& state, const std::string* path) {
    size_t nodes = 0;
    for (auto _ : state) {
        // The whole file is read at once, as the framework's reader does.
        std::FILE* f = std::fopen(path->c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the document");
            return;
        }
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        std::unique_ptr<char[]> bytes(new char[size_t(size)]);
        const size_t read = std::fread(bytes.get(), 1, size_t(size), f);
        std::fclose(f);
        XML_Parser parser = XML_ParserCreate(nullptr);
        ExpatCount count;
        XML_SetUserData(parser, &count);
        XML_SetElementHandler(
            parser, [](void* user, const XML_Char*, const XML_Char**) { ++static_cast<ExpatCount*>(user)->nodes; },
            [](void* user, const XML_Char*) { ++static_cast<ExpatCount*>(user)->nodes; });
        XML_SetCharacterDataHandler(parser,
                                    [](void* user, const XML_Char*, int) { ++static_cast<ExpatCount*>(user)->nodes; });
        if (XML_Parse(parser, bytes.get(), int(read), 1) == XML_STATUS_ERROR) {
            XML_ParserFree(parser);
            state.SkipWithError("expat failed");
            return;
        }
        XML_ParserFree(parser);
        nodes = count.nodes;
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
}
#endif

} // namespace

int main(int argc, char** argv) {
    const TempDocument settings("settings", settingsDocument());
    const TempDocument nested("nested", nestedDocument(100000));
    const std::string outsideText = outsideDocument();
    const TempDocument outside("outside", outsideText);

    std::vector<std::pair<std::string, const std::string*>> documents = {{"settings", &settings.path},
                                                                         {"nested_100000", &nested.path}};
    if (!outsideText.empty())
        documents.emplace_back("mime_database", &outside.path);

    peerratio::Reporter reporter;
    for (const auto& [name, path] : documents) {
        const std::string ours = "BM_QuillXMLReader/" + name;
        benchmark::RegisterBenchmark(ours.c_str(), BM_QuillXMLReader, path)->Unit(benchmark::kMillisecond);
#ifdef QUILL_HAVE_EXPAT
        const std::string peer = "BM_ExpatReader/" + name;
        benchmark::RegisterBenchmark(peer.c_str(), BM_ExpatReader, path)->Unit(benchmark::kMillisecond);
        reporter.compare(ours, peer);
#endif
    }
    return peerratio::run(argc, argv, reporter);
}
