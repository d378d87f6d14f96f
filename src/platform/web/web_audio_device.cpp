#include "platform/web/web_audio_device.h"

#include <emscripten.h>

#include "platform/time.h"
#include "platform/web/page_notice.h"

namespace {
constexpr int FRAMES_PER_BLOCK = 1024;

// Creates the context and its node; the sample rate, or 0 without Web Audio. The first gesture
// resumes the context; a refusal is told on the page.
EM_JS(int, OpenContext, (WebAudioDevice* device, int blockFrames), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  let context;
  try {
    context = new Context();
  } catch (e) {
    console.error("railshot: no audio context: " + e);
    return 0;
  }
  const node = context.createScriptProcessor(blockFrames, 0, 2);
  const mix = _malloc(blockFrames * 2 * 4);
  node.onaudioprocess = (event) => {
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    const frames = left.length;
    _railshot_web_audio_mix(device, mix, frames);
    const samples = HEAPF32.subarray(mix >> 2, (mix >> 2) + frames * 2);
    for (let i = 0; i < frames; ++i) {
      left[i] = samples[2 * i];
      right[i] = samples[2 * i + 1];
    }
  };
  node.connect(context.destination);
  // A refusal is told once; later gestures try again, as the browser may allow it then.
  const gestures = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"];
  let refusalTold = false;
  const start = () => {
    if (context.state === "running") return;
    context.resume().then(() => {
      gestures.forEach((g) => document.removeEventListener(g, start, true));
    }, (e) => {
      if (refusalTold) return;
      refusalTold = true;
      const text = "The browser blocked the sound (" + e + "): the game plays silently";
      console.error("railshot: " + text);
      if (typeof Module.railshotNotice === "function") Module.railshotNotice(text);
    });
  };
  gestures.forEach((g) => document.addEventListener(g, start, true));
  Module.railshotAudio = { context: context, node: node, mix: mix };
  return context.sampleRate;
});

EM_JS(int, ContextRunning, (), { return Module.railshotAudio && Module.railshotAudio.context.state === "running" ? 1 : 0; });

EM_JS(void, CloseContext, (), {
  const audio = Module.railshotAudio;
  if (!audio) return;
  audio.node.onaudioprocess = null;
  audio.node.disconnect();
  audio.context.close();
  _free(audio.mix);
  Module.railshotAudio = null;
});
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void railshot_web_audio_mix(WebAudioDevice* device, float* out, int frames) {
  device->Mix(out, frames);
}

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open() {
  std::unique_ptr<WebAudioDevice> device(new WebAudioDevice());
  device->_sampleRate = OpenContext(device.get(), FRAMES_PER_BLOCK);
  if (device->_sampleRate <= 0) {
    PageNotice::Show("This browser has no Web Audio: the game plays silently");
    return nullptr;
  }
  return device;
}

WebAudioDevice::~WebAudioDevice() { CloseContext(); }

void WebAudioDevice::Mix(float* out, int frames) {
  for (int i = 0; i < 2 * frames; ++i) out[i] = 0;
  _voices.Mix(out, frames, _sampleRate);
}

// Until the first gesture starts the context nothing pulls the voices: they move on in real time.
void WebAudioDevice::AdvanceSilently(AudioVoices& voices) {
  if (!ContextRunning()) voices.Advance(Time::UnscaledDeltaTime());
}
