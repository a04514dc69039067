// Plays an announcement or a sample of the generated voices through the
// system's sound device, for a check by ear on a desktop.
//   jass_say [--rsrc DIR] [--voice speakerN] [--cards 0|1] WHAT [ARG]
// WHAT: sample NAME | noise PREFIX | trump T | shift | call VALUE | diffcall CALL
//       | newgame TYPE | card CARD TRUMP | preview PERSON
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "SoundPlayer.h"
#include "WavReader.h"

namespace {

// Every person speaks with the one voice given.
struct OneVoice : SoundContext {
    // A folder below the resource directory, as main's --voice also builds it: "speaker2" becomes
    // "audio/speaker2".
    std::string folder = "audio/speaker1";
    int cards = 0;
    std::vector<std::string> noises;

    // These three switches are fixed to true, so that no user setting can silence the check.
    bool playAudio() const override { return true; }
    bool playNoises() const override { return true; }
    bool playPerson(int) const override { return true; }
    int cardType() const override { return cards; }
    std::string voiceFolderOfPerson(int) const override { return folder; }
    std::string voiceFolderOfProfile(int) const override { return folder; }
    // Chooses from the noises that main collected from the directory, using std::rand, which main
    // seeds at the start; the same prefix can therefore give another noise in the next run.
    bool pickNoise(const std::string& prefix, std::string& path) override {
        return pickNoiseFrom(noises, "audio/noises", prefix, [] { return std::rand(); }, path);
    }
};

// Passes samples on and counts those that ended.
struct CountingSink : SoundSink {
    std::unique_ptr<SoundSink> inner;
    // Guards count, which the playing side raises while main waits for it.
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;

    // Counting follows the inner call, so count means "ended" only as long as the inner sink
    // returns when its sample is over. The printed length is frames divided by rate: 44100 frames
    // at 22050 Hz are 2.00 s.
    void play(const std::string& path, const WavSound& sound) override {
        std::printf("playing %s (%.2f s)\n", path.c_str(),
                    double(sound.frameCount()) / sound.sampleRate);
        inner->play(path, sound);
        // Locked after the sample, not during it, so main can check its condition and its timeout
        // while a sound is playing.
        std::lock_guard lock(mutex);
        count++;
        ended.notify_all();
    }
    void stop() override { inner->stop(); }
};

// Counts the queued paths whose files the thread will play.
struct CheckingQueue : SampleQueue {
    // Not owned. The thread object in main is declared before the player that holds this queue,
    // and so outlives it.
    PlayThread* thread;
    std::string rsrc;
    int playable = 0;

    // Reads the file ahead of the thread just to learn whether it will count. With three paths
    // queued and one missing, playable is 2, and main does not wait for a sample that cannot end.
    // The path is passed on in either case.
    void enqueue(const std::string& path) override {
        WavSound sound;
        if (readWavFile(rsrc + "/" + path + ".wav", sound))
            playable++;
        else
            std::printf("missing or unreadable: %s.wav\n", path.c_str());
        thread->enqueue(path);
    }
    bool isSpeaking() const override { return thread->isSpeaking(); }
    void shutdown() override { thread->shutdown(); }
};

int usage() {
    std::fputs("usage: jass_say [--rsrc DIR] [--voice speakerN] [--cards 0|1] WHAT [ARG...]\n"
               "WHAT: sample NAME | noise PREFIX | trump T | shift | call VALUE |\n"
               "      diffcall CALL | newgame TYPE | card CARD TRUMP | preview PERSON\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::srand(unsigned(std::time(nullptr)));
    std::string rsrc = JASS_RSRC_DIR;
    OneVoice context;
    int i = 1;
    // Options come in pairs before WHAT, and the first word without a dash ends them. After
    // "--voice speaker2" i is 3.
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        const std::string option = argv[i];
        if (option == "--rsrc")
            rsrc = argv[i + 1];
        else if (option == "--voice")
            context.folder = std::string("audio/") + argv[i + 1];
        else if (option == "--cards")
            context.cards = std::atoi(argv[i + 1]);
        else
            return usage();
    }
    if (i >= argc) return usage();
    const std::string what = argv[i];
    // A missing argument reads as 0, so "trump" alone announces trump 0.
    auto arg = [&](int k) { return i + k < argc ? std::atoi(argv[i + k]) : 0; };
    std::error_code ignored;
    // With the error code a missing directory gives an empty loop instead of an exception. The
    // stem drops folder and extension.
    for (const auto& entry : std::filesystem::directory_iterator(rsrc + "/audio/noises", ignored))
        if (entry.path().extension() == ".wav") context.noises.push_back(entry.path().stem());

    auto sink = std::make_unique<CountingSink>();
    sink->inner = makeSystemSoundSink();
    if (dynamic_cast<NullSoundSink*>(sink->inner.get()))
        std::puts("no sound device opened: nothing will be heard");
    // Taken before the sink moves into the thread: ownership changes, the object does not, so the
    // reference remains good. The same holds for checking below.
    CountingSink& counter = *sink;
    PlayThread thread(rsrc, std::move(sink));
    auto queue = std::make_unique<CheckingQueue>();
    queue->thread = &thread;
    queue->rsrc = rsrc;
    CheckingQueue& checking = *queue;
    SoundPlayer player(context, std::move(queue));

    if (what == "sample" && i + 1 < argc)
        player.enqueue(context.folder + "/" + argv[i + 1]);
    else if (what == "noise" && i + 1 < argc)
        player.playEffect(argv[i + 1], false);
    else if (what == "trump")
        player.announceTrump(0, arg(1));
    else if (what == "shift")
        player.announceShift(0);
    else if (what == "call")
        player.announceCall(0, arg(1));
    else if (what == "diffcall")
        player.announceDiffCall(0, arg(1));
    else if (what == "newgame")
        player.announceNewGame(arg(1));
    else if (what == "card")
        player.trainerCard(arg(1), arg(2));
    else if (what == "preview")
        player.playSample(arg(1), 0);
    else
        return usage();

    // Waits until as many samples ended as were playable, for at most 30 seconds in total. With
    // nothing playable the condition holds at once.
    std::unique_lock lock(counter.mutex);
    counter.ended.wait_for(lock, std::chrono::seconds(30),
                           [&] { return counter.count >= checking.playable; });
    // Released before the shutdown, because a play call that is just ending needs this mutex to
    // count itself.
    lock.unlock();
    player.shutdown();
    // Success means that at least one file could be read, not that it was heard.
    return checking.playable > 0 ? 0 : 1;
}
