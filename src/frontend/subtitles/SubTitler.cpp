// The subtitler base: choosing a subtitler, loading a movie's key frames,
// the movie clock and the firing of due key frames.
#include "frontend/subtitles/SubTitler.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEHash.h"
#include "frontend/localization/Languages.h"
#include "platform/gamefile/bFile.h"

// CreateSubTitler compares these with the start of the movie's name, case included.
const char* tutorialMoviePrefix = "Tutorial_";
const char* crewBioMoviePrefix = "Crew_";
const char* bossDefeatMoviePrefix = "BossDefeat_";
const char* openingMoviePrefix = "Seq01_";

SubTitler* SubTitler::s_pCurrentSubtitler = nullptr;

namespace {

constexpr unsigned int kTickMessage = 0xC98356BAu;
constexpr unsigned int kLayoutObject = 0xFFD5BCD1u;
constexpr unsigned int kNormalLayoutScript = 0x620E4851u;
constexpr int kWidescreenOption = 5057;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

template <typename T>
SubTitler* Make(const char* tag)
{
    return new (kMemCategory_FE, tag, 0) T();
}

}  // namespace

int CountSubtitleKeyFrames(const void* data, int size)
{
    if (data == nullptr || size <= 0) return 0;
    const auto* records = static_cast<const SubtitleInfo*>(data);
    // A file cut short ends at its last whole record.
    const int whole = size / static_cast<int>(sizeof(SubtitleInfo));
    // In a file of 20 bytes whole is 2, so the count stops there even when no end record was met.
    int n = 0;
    while (n < whole && records[n].startTime != kSubtitleEnd) ++n;
    return n;
}

void RunSubtitleLayoutScript(const char* package, unsigned int object)
{
    // Stays 0, and so selects the normal layout, if GetInt stores nothing.
    int wide = 0;
    gTheDALManager.GetInt(kWidescreenOption, wide);
    FE::Object::SetScript(package, object, wide != 0 ? FEHashUpper("Widescreen") : kNormalLayoutScript, true);
}

// The caller owns the result, which its constructor has already made the current subtitler.
SubTitler* SubTitler::CreateSubTitler(const char* movie)
{
    if (movie == nullptr) movie = "";
    if (StartsWith(movie, tutorialMoviePrefix)) return Make<TutorialSubTitler>("TutorialSubTitler");
    if (StartsWith(movie, crewBioMoviePrefix)) return Make<ScriptTriggerSubTitler>("ScriptTriggerSubTitler");
    if (StartsWith(movie, bossDefeatMoviePrefix)) return Make<BossDefeatSubTitler>("BossDefeatSubTitler");
    if (StartsWith(movie, openingMoviePrefix)) return Make<OpeningSequenceSubTitler>("OpeningSequenceSubTitler");
    return Make<GenericSubTitler>("GenericSubTitler");
}

void SubTitler::NotifyFirstFrame()
{
    if (s_pCurrentSubtitler != nullptr) s_pCurrentSubtitler->Start();
}

SubTitler::SubTitler()
    : m_TimeElapsed(0.0f), m_LastTime(0), m_SubtitlePaused(false), m_CurrentKeyFrame(0), m_pData(nullptr),
      m_NumKeyFrames(0), m_PackageName()
{
    s_pCurrentSubtitler = this;
}

SubTitler::~SubTitler()
{
    Unload();
    // Clears the pointer whichever subtitler it names, so destroy the old one before creating the
    // next.
    s_pCurrentSubtitler = nullptr;
}

bool SubTitler::ShouldShowSubTitles() { return GetCurrentLanguage() != eLANGUAGE_ENGLISH; }

void SubTitler::BeginningMovie(const char* movie, const char* package)
{
    if (ShouldShowSubTitles()) Load(movie, package);
}

// Without a file nothing is adopted, OnLoad is not called and Update has nothing to fire. OnLoad
// comes last, when the key frames and m_PackageName are ready for it.
void SubTitler::Load(const char* movie, const char* package)
{
    Unload();
    if (movie == nullptr) return;
    char file[64];
    // The fixed text and the terminator take 15 of the 64 characters, so names longer than 49 are
    // cut.
    std::snprintf(file, sizeof(file), "SUBTITLES\\%s.sub", movie);
    int size = 0;
    void* data = bGetFile(file, &size, kMB_ALLOW_FAIL, _kCategoryIndex_FE, 4, 0);
    if (data == nullptr) return;
    Adopt(data, size);
    std::snprintf(m_PackageName, sizeof(m_PackageName), "%s", package != nullptr ? package : "");
    RunSubtitleLayoutScript(m_PackageName, kLayoutObject);
    OnLoad(movie);
}

void SubTitler::Adopt(void* data, int size)
{
    Unload();
    m_pData = static_cast<SubtitleInfo*>(data);
    // Little-endian in the file and on the host: nothing to swap.
    m_NumKeyFrames = CountSubtitleKeyFrames(data, size);
    m_CurrentKeyFrame = 0;
    m_TimeElapsed = 0.0f;
    m_LastTime = 0;
}

void SubTitler::Unload()
{
    // Freed as the char array it was allocated as, not as SubtitleInfo records.
    delete[] reinterpret_cast<char*>(m_pData);
    m_pData = nullptr;
    m_NumKeyFrames = 0;
}

void SubTitler::Start()
{
    // 0 means the clock has not started.
    const unsigned int now = bGetTicker();
    // A ticker that reads exactly 0 is stored as 1, or a running clock would look stopped to
    // Update.
    m_LastTime = now != 0 ? now : 1;
}

// Restarting from the present tick keeps the paused time out of m_TimeElapsed. It also starts a
// clock that was not yet running.
void SubTitler::UnPause()
{
    m_SubtitlePaused = false;
    Start();
}

float SubTitler::GetElapsedTime()
{
    const unsigned int now = bGetTicker();
    if (!m_SubtitlePaused) m_TimeElapsed += 0.001f * bGetTickerDifference(m_LastTime, now);
    // Moves on even while paused, so ticks seen during a pause are never added later.
    m_LastTime = now != 0 ? now : 1;
    return m_TimeElapsed;
}

void SubTitler::Update(unsigned int message)
{
    if (message != kTickMessage || m_pData == nullptr || m_LastTime == 0) return;
    // Read before the check for remaining key frames, so the clock runs on after the last one has
    // fired.
    const float t = GetElapsedTime();
    if (m_CurrentKeyFrame >= static_cast<unsigned int>(m_NumKeyFrames)) return;
    const SubtitleInfo& key = m_pData[m_CurrentKeyFrame];
    // Seconds become whole tenths: a startTime of 25 waits at 2.49 s, which gives 24, and fires at
    // 2.5 s. Records fire in file order, one a call, so two due together take two ticks and a late
    // one holds back those behind it.
    if (key.startTime > static_cast<unsigned short>(static_cast<int>(t * 10.0f))) return;
    // Advanced before the handler runs, so a handler that loads another file keeps the index that
    // Adopt resets to 0.
    ++m_CurrentKeyFrame;
    OnKeyFrameUpdate(key.stringHash);
}
