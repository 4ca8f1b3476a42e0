// Reading a 1 MB settings-style XML file: the framework's reader against
// libexpat in the same program. Goal: at most twice expat's time.
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <benchmark/benchmark.h>
#ifdef QUILL_HAVE_EXPAT
#include <expat.h>
#endif

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Levels of customers with attributes, text and entities, like the game's
// settings files, repeated to a little over 1 MB.
// The document lives in a temporary file for the run and is removed at exit.
struct TempDocument {
    std::string path = "/tmp/quill_bench_xml_" + std::to_string(::getpid()) + ".xml";
    TempDocument() {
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
        std::ofstream(path, std::ios::binary) << doc;
    }
    ~TempDocument() { std::remove(path.c_str()); }
};

// Levels of customers with attributes, text and entities, like the game's
// settings files, repeated to a little over 1 MB.
const std::string& documentPath() {
    static const TempDocument document;
    return document.path;
}

void BM_QuillXMLReader(benchmark::State& state) {
    const std::wstring path = Quill::NarrowToWide(documentPath());
    size_t nodes = 0;
    for (auto _ : state) {
        Quill::XMLParser parser;
        if (!parser.OpenFile(path)) {
            state.SkipWithError("cannot open the document");
            return;
        }
        Quill::XMLElement element;
        nodes = 0;
        while (parser.NextElement(&element))
            ++nodes;
        if (parser.HasFailed()) {
            state.SkipWithError("the reader failed");
            return;
        }
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_QuillXMLReader)->Unit(benchmark::kMillisecond);

#ifdef QUILL_HAVE_EXPAT
struct ExpatCount {
    size_t nodes = 0;
};

void BM_ExpatReader(benchmark::State& state) {
    const std::string& path = documentPath();
    size_t nodes = 0;
    for (auto _ : state) {
        // Whole-file read as the framework's reader does it, then one parse.
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        XML_Parser parser = XML_ParserCreate(nullptr);
        ExpatCount count;
        XML_SetUserData(parser, &count);
        XML_SetElementHandler(
            parser, [](void* user, const XML_Char*, const XML_Char**) { ++static_cast<ExpatCount*>(user)->nodes; },
            [](void* user, const XML_Char*) { ++static_cast<ExpatCount*>(user)->nodes; });
        XML_SetCharacterDataHandler(parser,
                                    [](void* user, const XML_Char*, int) { ++static_cast<ExpatCount*>(user)->nodes; });
        if (XML_Parse(parser, bytes.data(), int(bytes.size()), 1) == XML_STATUS_ERROR) {
            XML_ParserFree(parser);
            state.SkipWithError("expat failed");
            return;
        }
        XML_ParserFree(parser);
        nodes = count.nodes;
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_ExpatReader)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
