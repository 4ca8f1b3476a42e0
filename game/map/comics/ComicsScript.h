#pragma once

#include "game/map/comics/Comics.h"

#include <string>
#include <vector>

namespace Quill {

class XMLElement;
class XMLParser;

// What reading a script needs of the running game: its pictures, its sound
// samples and its texts. The comics hands the application's managers; a
// test or a fuzz target may hand anything.
class ComicsScriptHost {
public:
    // The picture of a path under the program folder ("data/..."); an empty
    // handle when it cannot be loaded.
    virtual ImageRef LoadPicture(const std::wstring& path) = 0;
    // The sample file loaded into a free sample id at volume 100; -1 when no
    // id is free or the file does not load.
    virtual int LoadSample(const std::wstring& path) = 0;
    // The string table's text of a key.
    virtual std::wstring GetText(const std::wstring& key) = 0;

protected:
    ~ComicsScriptHost() = default;
};

// The reader of the comics files, apart from the screen so that it can be
// fed any bytes.
//
// A script holds "Comicses/Comics_<n>/Scene_<k>" containers, each opened by
// its "Background"; every other element belongs to the scene opened last,
// whatever container it stands in, and is recognised by a part of its name
// ("Object_", "Move_", "Text_", "LayerMv_" ...), every part found making one
// record. Animation elements go to the last object or layer, action calls to
// the last action. Elements with nothing to attach to are dropped. Attribute
// values that do not read as numbers count as 0.
class ComicsScript {
public:
    ComicsScript(int comicsNumber, ComicsScriptHost& host) : mNumber(comicsNumber), mHost(host) {}

    // Reads every element of an open file.
    void Read(XMLParser& parser);

    std::vector<Comics::sScene> scenes;
    // The "sound" of the comics' own element.
    std::wstring sound;

    // The text area's height in percent from a settings file: the last
    // "Settings/Options" "TextArea" element's "size"; percent when none.
    static int ReadTextAreaPercent(XMLParser& parser, int percent);

private:
    void ReadElement(const XMLElement& e);
    void StartScene(const XMLElement& e);
    void AddPart(const std::wstring& part, const XMLElement& e);
    Comics::sObject* LastObject(bool layer);
    Comics::sObject ReadObject(const XMLElement& e, bool layer);
    Comics::sText ReadText(const XMLElement& e);
    Comics::sZoom ReadZoom(const XMLElement& e) const;
    Comics::sSound ReadSound(const XMLElement& e);
    void AddAnimation(const std::wstring& kind, const XMLElement& e, bool layer);
    ImageRef Picture(const XMLElement& e, const wchar_t* name);

    int mNumber;
    ComicsScriptHost& mHost;
};

} // namespace Quill
