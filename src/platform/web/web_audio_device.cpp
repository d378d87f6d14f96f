/*
 * Builds a Web Audio context on the page and feeds its worklet by messages. The C++ side compares,
 * frame by frame, the voices and decoded clips with what it last told the mixer, and queues just
 * the differences. The EM_JS functions share one object, Module.railshotAudio, whose outbox
 * gathers a frame's messages until SendToMixer posts them as one batch. OpenContext must have
 * succeeded before the Queue functions run, and the worklet node must exist before SendToMixer,
 * which is why TellMixer asks MixerRunning first.
 */
#include "platform/web/web_audio_device.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/time.h"
#include "platform/web/page_notice.h"

namespace {
// Creates the context and starts loading the mixer; the sample rate, or 0 without Web Audio. The
// first gesture resumes the context; a refusal, or a mixer that cannot load, is told on the page.
EM_JS(int, OpenContext, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  let context;
  try {
    // The constructor can throw even where the class exists; returning 0 then takes the same path
    // in Open as a browser without Web Audio.
    context = new Context();
  } catch (e) {
    console.error("railshot: no audio context: " + e);
    return 0;
  }
  const tell = (text) => {
    console.error("railshot: " + text);
    if (typeof Module.railshotNotice === "function") Module.railshotNotice(text);
  };
  const audio = { context: context, node: null, outbox: [], away: false, resumeOnReturn: false,
                  mixed: { blocks: 0, loud: 0, peak: 0 } };
  Module.railshotAudio = audio;
  if (!context.audioWorklet) {
    // The context is still kept here: the sample rate is returned, the node stays null, and so
    // MixerRunning keeps answering 0 while the voices advance silently.
    tell("This browser offers no AudioWorklet here" + (window.isSecureContext ? "" : " (the page is not served over https)") +
         ": the game plays silently");
  } else {
    const file = "audio_worklet.js";
    const url = typeof Module.locateFile === "function" ? Module.locateFile(file, "") : file;
    // Loading is asynchronous, so Open returns before the node exists. The identity check in the
    // callback stops a late load from attaching a node to a context that CloseContext has since
    // let go.
    context.audioWorklet.addModule(url).then(() => {
      if (Module.railshotAudio !== audio) return;
      const node = new AudioWorkletNode(context, "railshot-mixer", { numberOfInputs: 0, outputChannelCount: [2] });
      node.port.onmessage = (event) => { audio.mixed = event.data; };
      node.connect(context.destination);
      audio.node = node;
    }, (e) => tell("The game's sound mixer could not be loaded (" + e + "): the game plays silently"));
  }
  // A refusal is told once; later gestures try again, as the browser may allow it then.
  const gestures = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"];
  let refusalTold = false;
  const start = () => {
    if (audio.away || context.state === "running") return;
    context.resume().then(() => {
      gestures.forEach((g) => document.removeEventListener(g, start, true));
    }, (e) => {
      if (refusalTold) return;
      refusalTold = true;
      tell("The browser blocked the sound (" + e + "): the game plays silently");
    });
  };
  gestures.forEach((g) => document.addEventListener(g, start, true));
  audio.stopListening = () => gestures.forEach((g) => document.removeEventListener(g, start, true));
  return context.sampleRate;
});

// Both halves are needed: the node appears only after the module has loaded, and the context runs
// only after a gesture, in whichever order they come.
EM_JS(int, MixerRunning, (), {
  const audio = Module.railshotAudio;
  return audio && audio.node && audio.context.state === "running" ? 1 : 0;
});

// A clip's size, and then its samples a stretch at a time as they are decoded: copied out of the
// game's memory and handed over to the mixer.
EM_JS(void, QueueClip, (int index, int generation, int rate, int channels, int frames), {
  Module.railshotAudio.outbox.push({ clip: index + ":" + generation, rate: rate, channels: channels, frames: frames });
});

// The pointer is a byte address, so shifting by 2 gives the index of a 4-byte float in HEAPF32.
// slice makes a copy with its own buffer, which can be transferred; the game's memory itself
// cannot. `at` counts frames, while `count` counts single floats over all channels.
EM_JS(void, QueueSamples, (int index, int generation, int at, const float* samples, int count), {
  const copy = HEAPF32.slice(samples >> 2, (samples >> 2) + count);
  Module.railshotAudio.outbox.push({ clip: index + ":" + generation, at: at, samples: copy });
});

EM_JS(void, QueueDrop, (int index, int generation), {
  Module.railshotAudio.outbox.push({ drop: index + ":" + generation });
});

// Opens a voice list that the QueueVoice calls then fill. Nothing else may be queued between them,
// because QueueVoice adds to whatever message is last in the outbox.
EM_JS(void, QueueVoices, (int reset), {
  Module.railshotAudio.outbox.push({ voices: [], reset: reset !== 0 });
});

EM_JS(void, QueueVoice, (int serial, int index, int generation, double position, float gain, int loop), {
  const outbox = Module.railshotAudio.outbox;
  outbox[outbox.length - 1].voices.push({ key: serial, clip: index + ":" + generation, position: position, gain: gain,
                                          loop: loop !== 0 });
});

// The sample buffers are transferred rather than copied a second time, which leaves them empty on
// this side; the outbox is therefore replaced, not reused.
EM_JS(void, SendToMixer, (), {
  const audio = Module.railshotAudio;
  if (!audio.outbox.length) return;
  const transfer = audio.outbox.filter((m) => m.samples).map((m) => m.samples.buffer);
  audio.node.port.postMessage(audio.outbox, transfer);
  audio.outbox = [];
});

EM_JS(void, SetContextAway, (int away), {
  const audio = Module.railshotAudio;
  if (!audio) return;
  audio.away = away !== 0;
  if (audio.away) {
    // A context still waiting for its first gesture is not marked for resuming, so coming back to
    // the page does not try to start sound the player never started.
    if (audio.context.state !== "running") return;
    audio.resumeOnReturn = true;
    audio.context.suspend();
  } else if (audio.resumeOnReturn) {
    audio.resumeOnReturn = false;
    audio.context.resume();
  }
});

// Clearing Module.railshotAudio last makes later calls to MixerRunning and SetContextAway do
// nothing, and a second close returns at once.
EM_JS(void, CloseContext, (), {
  const audio = Module.railshotAudio;
  if (!audio) return;
  audio.stopListening();
  if (audio.node) audio.node.disconnect();
  audio.context.close();
  Module.railshotAudio = null;
});
}  // namespace

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open(Engine& engine) {
  if (OpenContext() <= 0) {
    PageNotice::Show("This browser has no Web Audio: the game plays silently");
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<WebAudioDevice>(new WebAudioDevice(engine));
}

WebAudioDevice::~WebAudioDevice() { CloseContext(); }

void WebAudioDevice::AdvanceSilently(AudioVoices& voices) { voices.Advance(Time::UnscaledDeltaTime(_engine)); }

// The base class finishes its frame first, so that TellMixer reads the voices as that leaves them.
void WebAudioDevice::EndOfFrame() {
  AudioDevice::EndOfFrame();
  TellMixer();
}

void WebAudioDevice::SetAway(bool away) { SetContextAway(away ? 1 : 0); }

void WebAudioDevice::TellMixer() {
  // Nothing is queued while the mixer is not running, so the outbox cannot grow without end.
  // _clips is kept, and samples already sent are not sent again after a pause.
  if (!MixerRunning()) {
    _mixing = false;
    return;
  }
  // A mixer that starts (or starts again) hears of every voice afresh, where it is now.
  const bool reset = !_mixing;
  _mixing = true;
  const std::vector<AudioVoices::Voice>& voices = _voices.Voices();
  // Clips whose object no longer exists are dropped on both sides, whether or not a voice played
  // them lately.
  std::erase_if(_clips, [](const SentClip& sent) {
    if (Object::Find(sent.id)) return false;
    QueueDrop(int(sent.id.index), int(sent.id.generation));
    return true;
  });
  _playing.clear();
  for (const AudioVoices::Voice& v : voices) {
    _playing.push_back({v.serial, v.gain, v.loop});
    const AudioClip& clip = *v.clip;
    auto sent = std::find_if(_clips.begin(), _clips.end(), [&](const SentClip& c) { return c.id == clip.Id(); });
    // The largest size_t serves as a length no clip has, so the test below fails to match and a
    // new clip is announced before its first samples.
    if (sent == _clips.end()) sent = _clips.insert(_clips.end(), SentClip{clip.Id(), ~std::size_t(0), 0});
    // A clip that came in for a stand-in, or is decoded afresh, is sent again from its start.
    if (sent->frames != clip.Frames() || clip.Decoded() < sent->sent) {
      sent->frames = clip.Frames();
      sent->sent = 0;
      QueueClip(int(clip.Id().index), int(clip.Id().generation), clip.sampleRate, clip.channels, int(clip.Frames()));
    }
    // Only the newly decoded stretch goes out. With 2 channels, 1200 frames sent and 4800 decoded,
    // it starts at float 2400 and holds 3600 * 2 = 7200 floats.
    if (clip.Decoded() > sent->sent) {
      const std::size_t width = std::size_t(std::max(clip.channels, 1));
      QueueSamples(int(clip.Id().index), int(clip.Id().generation), int(sent->sent), clip.Data() + sent->sent * width,
                   int((clip.Decoded() - sent->sent) * width));
      sent->sent = clip.Decoded();
    }
  }
  // Positions are not compared, since they change as voices play and would force a new list every
  // frame; only a change of serial, gain, loop or order does.
  if (reset || _playing != _told) {
    QueueVoices(reset ? 1 : 0);
    for (const AudioVoices::Voice& v : voices) {
      const ObjectId clip = v.clip->Id();
      QueueVoice(int(v.serial), int(clip.index), int(clip.generation), v.clip->Pending() ? 0 : v.position, v.gain, v.loop ? 1 : 0);
    }
    // _told takes this frame's list and _playing gets the old storage, which the next frame clears
    // and refills.
    std::swap(_told, _playing);
  }
  // Stands outside the test above because drops and samples may be waiting even when the list of
  // voices is unchanged.
  SendToMixer();
}
