/*
 * Turns a line id into speech: the id's path is looked up in a map, loaded as a sample and played
 * at the application's voice volume. LoadLines fills the map from an XML list by way of LineId,
 * and the Say methods pick a line and hand it to Play, which remembers the sample. Update polls
 * that sample to set mSpeaking, the flag by which the Say methods drop requests. It must therefore
 * be called regularly; without it, that flag and the rest of the task-complete lines stand still.
 */
#include "game/shell/TavyTalkingSystem.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/PathUtil.h"
#include "framework/util/Rand.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

// The names the line list gives the lines, by line id.
const wchar_t* const kLineNames[TavyTalkingSystem::kLineCount] = {L"TALK_TASKS_DEFAULT",
                                                                  L"TALK_TASKS_ICE_CREAM",
                                                                  L"TALK_TASKS_DESSERT",
                                                                  L"TALK_TASKS_SODAS",
                                                                  L"TALK_TASKS_SPECIAL_FOOD",
                                                                  L"TALK_MEETING_WELCOME_1",
                                                                  L"TALK_MEETING_WELCOME_2",
                                                                  L"TALK_EQUIPMENT_1",
                                                                  L"TALK_EQUIPMENT_2",
                                                                  L"TALK_INTERIER_1",
                                                                  L"TALK_COMPLETE_TASK_1",
                                                                  L"TALK_COMPLETE_TASK_2",
                                                                  L"TALK_COMPLETE_TASK_3",
                                                                  L"TALK_SERVE_1",
                                                                  L"TALK_SERVE_2",
                                                                  L"TALK_SERVE_3",
                                                                  L"TALK_SERVE_4",
                                                                  L"TALK_SERVE_5",
                                                                  L"TALK_COMPLETE_LEVEL_GOLD",
                                                                  L"TALK_COMPLETE_LEVEL_SILVER",
                                                                  L"TALK_COMPLETE_LEVEL_NO_REWARD",
                                                                  L"TALK_DONATION_WIN",
                                                                  L"TALK_AWARD_KETCHUP",
                                                                  L"TALK_AWARD_CANDIES",
                                                                  L"TALK_AWARD_MICROWAVE",
                                                                  L"TALK_AWARD_COFFEE",
                                                                  L"TALK_AWARD_CLX4",
                                                                  L"TALK_AWARD_CLX5",
                                                                  L"TALK_AWARD_GRAMOPHONE",
                                                                  L"TALK_AWARD_TOPCHEF",
                                                                  L"TALK_AWARD_CLOWN",
                                                                  L"TALK_AWARD_SUPERBUTTON",
                                                                  L"TALK_AWARD_SUPERTABLE",
                                                                  L"TALK_AWARD_SUPERMENU",
                                                                  L"TALK_AWARD_STAFF1",
                                                                  L"TALK_AWARD_STAFF2",
                                                                  L"TALK_AWARD_RELAXMODE",
                                                                  L"TALK_AWARD_RELAXMODEAWARD",
                                                                  L"TALK_AWARD_SURVIVALMODE",
                                                                  L"TALK_AWARD_SURVIVALMODEAWARD",
                                                                  L"TALK_AWARD_EQUIPMENTBONUS",
                                                                  L"TALK_AWARD_EQUIPMENTTRADE",
                                                                  L"TALK_AWARD_RECHARGEBONUS",
                                                                  L"TALK_NEW_STAGE",
                                                                  L"TALK_GREET_CUSTOMERS_1",
                                                                  L"TALK_GREET_CUSTOMERS_2",
                                                                  L"TALK_GREET_CUSTOMERS_3"};

// Null without an application, so callers test the result before use.
SoundManager* Sounds() {
    QuillAppBase* app = GetApp();
    return app ? app->GetSoundManager() : nullptr;
}

constexpr int kMaxRedraws = 64;

} // namespace

TavyTalkingSystem::TavyTalkingSystem() {
    // The registry holds one pointer, so the system built last is the one found there.
    TInstances::Get()->talkingSystem = this;
    LoadLines();
    // Update refreshes the volume too, but a line said before the first update would otherwise
    // play at 0.
    if (QuillAppBase* app = GetApp())
        mVoiceVolume = float(app->GetVoiceVolume());
}

TavyTalkingSystem::~TavyTalkingSystem() {
    // Another system may have registered since; its entry must survive the end of this one.
    if (TInstances::Get()->talkingSystem == this)
        TInstances::Get()->talkingSystem = nullptr;
}

void TavyTalkingSystem::LoadLines() {
    // Emptied before the file is opened, so a line dropped from the list does not keep its old
    // path. If opening fails, the map stays empty and each line has the empty path.
    mLines.clear();
    XMLParser reader;
    const std::wstring file = L"data/properties/tavyTalking.xml";
    if (!reader.OpenFile(file) || reader.HasFailed()) {
        reader.ReportDamage("Quill::TavyTalkingSystem::LoadLines", file);
        return;
    }
    XMLElement element;
    while (reader.NextElement(&element)) {
        // The text may stand anywhere in the element's value, so Sound_1 and MySound_1 would both
        // pass. End tags and plain text are skipped.
        if (element.type != XMLElement::TYPE_START || element.value.find(L"Sound_") == std::wstring::npos)
            continue;
        std::wstring path = XMLGetAttribute(element, L"path");
        // A line is a file of the game: a path leading out of the program
        // folder counts as none.
        if (!path.empty() && !IsContainedDataPath(path)) {
            KMiscTools::log("Quill::TavyTalkingSystem::LoadLines: WARNING : Refusing a line outside the program "
                            "folder: %s",
                            WideToNarrow(path).c_str());
            // The entry is still filed, with an empty path, so a refused path also replaces one
            // given earlier for the same name.
            path.clear();
        }
        LineId(XMLGetAttribute(element, L"name"), path);
    }
    reader.ReportDamage("Quill::TavyTalkingSystem::LoadLines", file);
}

// The index of the matching name is the line id, so kLineNames must keep the order of the Line
// enum. The match is exact, including case, and a name listed twice keeps its later path.
void TavyTalkingSystem::LineId(const std::wstring& name, const std::wstring& path) {
    for (int line = 0; line < kLineCount; ++line) {
        if (name == kLineNames[line]) {
            mLines[line] = path;
            return;
        }
    }
}

void TavyTalkingSystem::Update() {
    if (!mEnabled)
        return;
    SoundManager* sounds = Sounds();
    if (mCurrentSample != -1) {
        // The sound manager frees a line's sample once it has played out:
        // an emptied sample has ended, and asking about it would only warn.
        mSpeaking = sounds && sounds->GetSampleSound(mCurrentSample) && sounds->IsSamplePlaying(mCurrentSample);
        // Forgetting the ended sample keeps later updates from asking about an id that no longer
        // belongs to this line.
        if (!mSpeaking)
            mCurrentSample = -1;
    } else {
        mSpeaking = false;
    }
    // The counter moves only during a rest, because a ready line ends the test before the
    // increment. It starts from 0, so the 1000th update of the rest makes the lines ready and
    // resets it for the next one.
    if (!mTaskLineReady && ++mRestCounter >= kTaskLineRest) {
        mRestCounter = 0;
        mTaskLineReady = true;
    }
    if (QuillAppBase* app = GetApp())
        mVoiceVolume = float(app->GetVoiceVolume());
}

// Does not look at mSpeaking; the callers do. When two lines start between updates, both are
// played but the second replaces mCurrentSample, so Update follows that one alone.
void TavyTalkingSystem::Play(int line) {
    SoundManager* sounds = Sounds();
    if (!sounds)
        return;
    // A line without a file plays the empty path, which loads nothing.
    const int slot = sounds->AutoLoadSample(mLines[line], 100);
    // The volume is the one read by the last Update, cut to a whole number.
    sounds->PlaySample(slot, int(mVoiceVolume));
    // A slot of -1, when nothing could be loaded, reads as no current line: Update then leaves
    // mSpeaking false.
    mCurrentSample = slot;
    TSoundPlayer::Notify(SoundObserver::Line, line, slot);
}

void TavyTalkingSystem::Say(int line) {
    if (!mSpeaking)
        Play(line);
}

void TavyTalkingSystem::SayRandom(std::vector<int> lines) {
    if (mSpeaking || lines.empty())
        return;
    // The draw is used directly as an index, which is why an empty list has to be turned away
    // first.
    Play(lines[size_t(Rand(int(lines.size())))]);
}

// Here last is an index into the list, not a line id, and -1 means none. The index is meaningful
// only if the caller passes the same lines in the same order each time.
void TavyTalkingSystem::SayRandomNotLast(std::vector<int> lines, int last) {
    if (mSpeaking || lines.empty())
        return;
    const int count = int(lines.size());
    int pick = Rand(count);
    // A single line cannot avoid itself, so it is allowed to repeat.
    if (count > 1 && last != -1) {
        // The generator mixes in the clock, which stands still within a
        // call: for two lines it may answer the same index every time, so
        // the redraws are bounded and then the next line is taken.
        for (int draw = 0; pick == last && draw < kMaxRedraws; ++draw)
            pick = Rand(count);
        // The remainder wraps past the end: with three lines and last 2, (2 + 1) % 3 gives 0; with
        // last 0 it gives 1.
        if (pick == last)
            pick = (last + 1) % count;
    }
    Play(lines[size_t(pick)]);
    // Reached only when a line was handed to Play, so a dropped request leaves the remembered
    // index alone.
    mLastTaskLineIndex = pick;
}

void TavyTalkingSystem::SayTaskComplete() {
    // If index 1, TALK_COMPLETE_TASK_2, was said last, the next request after the rest says index
    // 0 or 2.
    if (mTaskLineReady)
        SayRandomNotLast({TALK_COMPLETE_TASK_1, TALK_COMPLETE_TASK_2, TALK_COMPLETE_TASK_3}, mLastTaskLineIndex);
    // The rest starts whenever a line sounds, hers or another.
    if (mCurrentSample != -1)
        mTaskLineReady = false;
}

} // namespace Quill
