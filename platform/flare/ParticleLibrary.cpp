// The library object and the two entry points, and the log handler.
#include "platform/flare/FlareParticles.h"

#include "platform/flare/EffectDesc.h"
#include "platform/flare/FlareLog.h"
#include "platform/flare/FlareXml.h"
#include "platform/flare/ParticleFile.h"
#include "platform/system/Files.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace FlareParticles {

namespace {

void logToStandardError(const char* line) {
    std::fprintf(stderr, "%s\n", line);
}

// Atomic, so SetLogHandler can swap the handler while another thread is logging.
std::atomic<LogHandler> g_logHandler{logToStandardError};

// Reads a whole file of at most the reader's limit; false when it cannot be
// opened, read, or is larger (too large is told apart by tooLarge).
bool readWholeFile(const char* path, std::vector<char>& out, bool& tooLarge) {
    tooLarge = false;
    std::FILE* f = plat::openForReading(path);
    if (!f)
        return false;
    char chunk[16384];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before appending, so out stays within the limit. From an empty out, a file of
        // exactly 1048576 bytes passes as 64 full chunks; one byte more sets tooLarge.
        if (out.size() + n > XmlDocument::kMaxBytes) {
            tooLarge = true;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    // fread gives 0 at the end and on an error alike; ferror tells them apart and has to be asked
    // before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed && !tooLarge;
}

// Loads effect files for one borrowed device. A failed load gives a file with no emitters rather
// than null, so the caller can carry on and GetEmitter answers with its inert emitter. Each file
// takes the device pointer held at its load, so Initialize has to come before loading.
class ParticleLibrary final : public IFlareParticleLibrary {
public:
    int32_t Initialize(FlareGraphics::IDevice* device) override {
        m_device = device;
        return device ? 0 : -1;
    }

    IFlareParticleFile* LoadFile(const char* path) override {
        const std::string name = path ? path : "";
        std::vector<char> bytes;
        bool tooLarge = false;
        // A null path never reaches the read and leaves tooLarge false, so it is logged as a file
        // that cannot be read.
        if (!path || !readWholeFile(path, bytes, tooLarge)) {
            if (tooLarge)
                FlareLog("Flare: effect file '%s' is larger than %zu bytes; no effects", name.c_str(),
                         XmlDocument::kMaxBytes);
            else
                FlareLog("Flare: cannot read effect file '%s'; no effects", name.c_str());
            return MakeFile(name, {});
        }
        return LoadFileFromMemory(bytes.data(), bytes.size(), name.c_str());
    }

    IFlareParticleFile* LoadFileFromMemory(const char* data, size_t size, const char* name) override {
        const std::string fileName = name ? name : "";
        XmlDocument document;
        EffectFileDesc desc;
        std::string error;
        EffectProblems problems;
        if (!document.Parse(data, size) || !ReadEffectFile(document, desc, error, problems)) {
            FlareLog("Flare: effect file '%s' is not readable (%s); no effects", fileName.c_str(),
                     document.Error().empty() ? error.c_str() : document.Error().c_str());
            // Whatever ReadEffectFile had already put in desc is dropped.
            return MakeFile(fileName, {});
        }
        // These problems do not reject the file. They cost one line: the first in full, the others
        // as a count.
        if (!problems.first.empty())
            FlareLog("Flare: effect file '%s': %s%s", fileName.c_str(), problems.first.c_str(),
                     problems.more ? (" (and " + std::to_string(problems.more) + " more problems)").c_str() : "");
        return MakeFile(fileName, std::move(desc));
    }

    // Files already loaded keep their own copy of the device pointer.
    void Shutdown() override { m_device = nullptr; }

    ~ParticleLibrary() override = default;

private:
    IFlareParticleFile* MakeFile(const std::string& name, EffectFileDesc desc) {
        auto shared = std::make_shared<FileShared>();
        shared->name = name;
        shared->desc = std::move(desc);
        shared->device = m_device;
        return new ParticleFile(std::move(shared));
    }

    FlareGraphics::IDevice* m_device = nullptr;
};

} // namespace

void FlareLog(const char* format, ...) {
    // Longer lines are cut at 1023 characters. The buffer ends with this call, so a handler must
    // copy text it wants to keep.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_logHandler.load()(line);
}

void SetLogHandler(LogHandler handler) {
    // Null brings back standard error, so FlareLog can call the handler without a check.
    g_logHandler.store(handler ? handler : logToStandardError);
}

IFlareParticleLibrary* CreateParticleLibrary(uint32_t version, void* reserved) {
    (void)reserved;
    // A version mismatch is only logged; the caller still gets a library.
    if (version != kLibraryVersion)
        FlareLog("Flare: asked for version 0x%X; this library is 0x%X and answers as such", version, kLibraryVersion);
    return new ParticleLibrary;
}

void DestroyParticleLibrary(IFlareParticleLibrary* library) {
    delete static_cast<ParticleLibrary*>(library);
}

} // namespace FlareParticles
