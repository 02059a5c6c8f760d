// Timed texts and triggers of a movie: a subtitle file of key frames (a time
// and a hash each), read by the subtitler that the movie's name chooses,
// fired one a tick from the movie's first frame on.
#pragma once

class FEObject;
class FEString;

// One key frame of a ".sub" file, little-endian like the host.
struct SubtitleInfo {
    unsigned short startTime;  // tenths of a second from the movie's first frame
    unsigned short pad;
    unsigned int stringHash;
};
static_assert(sizeof(SubtitleInfo) == 8, "the subtitle file's record");
// The record that ends the list; it never fires.
constexpr unsigned short kSubtitleEnd = 0xFFFF;
// The key frames of a loaded file: its whole records before the end record,
// or before the end of the file when it has none.
int CountSubtitleKeyFrames(const void* data, int size);
// Runs the package object's layout script for the widescreen option.
void RunSubtitleLayoutScript(const char* package, unsigned int object);

extern const char* tutorialMoviePrefix;
extern const char* crewBioMoviePrefix;
extern const char* bossDefeatMoviePrefix;
extern const char* openingMoviePrefix;

class SubTitler {
public:
    static SubTitler* CreateSubTitler(const char* movie);
    // Starts the current subtitler's clock: the movie's first frame is up.
    static void NotifyFirstFrame();
    static SubTitler* s_pCurrentSubtitler;

    SubTitler();
    virtual ~SubTitler();
    SubTitler(const SubTitler&) = delete;
    SubTitler& operator=(const SubTitler&) = delete;
    virtual bool CanStartRandomizingStrings() const { return false; }
    // Every language but ENGLISH.
    virtual bool ShouldShowSubTitles();
    virtual void OnLoad(const char*) {}
    virtual void OnKeyFrameUpdate(unsigned int hash) = 0;

    void BeginningMovie(const char* movie, const char* package);
    void Load(const char* movie, const char* package);
    // Takes a loaded file (new[] of bytes, freed with it) and starts from its
    // first key frame, the clock stopped.
    void Adopt(void* data, int size);
    void Unload();
    void Start();
    void Pause() { m_SubtitlePaused = true; }
    void UnPause();
    float GetElapsedTime();
    // Fires the next due key frame on the engine's tick.
    void Update(unsigned int message);

    float m_TimeElapsed;
    unsigned int m_LastTime;  // 0: the clock has not started
    bool m_SubtitlePaused;
    unsigned int m_CurrentKeyFrame;
    SubtitleInfo* m_pData;
    int m_NumKeyFrames;
    char m_PackageName[64];
};

// Texts of labels in a string with a panel behind it.
class GenericSubTitler : public virtual SubTitler {
public:
    void OnLoad(const char* movie) override;
    void OnKeyFrameUpdate(unsigned int hash) override;
    FEString* m_pString = nullptr;
    FEObject* m_pBacking = nullptr;
};

// Key frames name objects of the package to show.
class ScriptTriggerSubTitler : public virtual SubTitler {
public:
    bool ShouldShowSubTitles() override { return true; }
    void OnKeyFrameUpdate(unsigned int hash) override;
    // "SHOW" on the object and, through groups, on all it holds.
    static void SetScriptRecursive(FEObject* object, unsigned int script);
    FEObject* m_pObject = nullptr;
};

// Objects to show, else texts (not in ENGLISH).
class BossDefeatSubTitler : public ScriptTriggerSubTitler, public GenericSubTitler {
public:
    bool ShouldShowSubTitles() override { return true; }
    void OnLoad(const char* movie) override;
    void OnKeyFrameUpdate(unsigned int hash) override;
};

class OpeningSequenceSubTitler : public ScriptTriggerSubTitler, public GenericSubTitler {
public:
    bool ShouldShowSubTitles() override { return true; }
    void OnLoad(const char* movie) override { GenericSubTitler::OnLoad(movie); }
    void OnKeyFrameUpdate(unsigned int hash) override;
};

// Three-line tutorial texts under a header named after the movie.
class TutorialSubTitler : public SubTitler {
public:
    bool CanStartRandomizingStrings() const override { return m_StartRandomizingHeader; }
    bool ShouldShowSubTitles() override { return true; }
    void OnLoad(const char* movie) override;
    void OnKeyFrameUpdate(unsigned int hash) override;
    void SetTutorialHeader(const char* movie);
    bool m_StartRandomizingHeader = false;
    FEObject* m_pGroup = nullptr;
    FEString* m_pHeader = nullptr;
    FEString* m_pString1 = nullptr;
    FEString* m_pString2 = nullptr;
    FEString* m_pString3 = nullptr;
    FEObject* m_pShapeGroup = nullptr;
};
