// The game's sound mixer, on the browser's audio thread: the page's main thread only tells it what
// plays (the clips once, then the list of voices whenever it changes), so a slow frame never makes
// the sound stutter. It mixes as the desktop's mixer does: each voice's clip at its gain, looped or
// to its end, resampled to the context's rate by taking the nearest earlier frame; what is not
// decoded yet is silent, and the voice moves on through it.
//
// Messages from the page, in order:
//   {clip: id, rate, channels, frames}   a clip and its length (again when it changes: a late file
//                                        that came in for its stand-in); its samples follow
//   {clip: id, at, samples}              its interleaved samples (Float32Array) from frame `at`, as
//                                        they are decoded; beyond what has come a voice is silent
//   {drop: id}                           a clip that no longer exists
//   {voices: [{key, clip, position, gain, loop}], reset}
//                                        every voice that plays now: a new key starts at `position`
//                                        (clip frames), a known one takes the new gain and loop, a
//                                        voice missing from the list stops; `reset` first forgets all
// It answers with what it has mixed, a few times a second: {blocks, loud, peak}, where a block is
// one render quantum and a loud one has a sample above LOUD.
"use strict";

const LOUD = 0.05;
const REPORT_EVERY = 32;  // render quanta

class RailshotMixer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.clips = new Map();
    this.voices = new Map();
    this.blocks = 0;
    this.loud = 0;
    this.peak = 0;
    this.port.onmessage = (event) => {
      for (const message of event.data) this.take(message);
    };
  }

  take(m) {
    if (m.clip !== undefined && m.samples) {
      const c = this.clips.get(m.clip);
      if (!c) return;
      c.samples.set(m.samples, m.at * c.channels);
      c.decoded = m.at + m.samples.length / c.channels;
    } else if (m.clip !== undefined) {
      const channels = Math.max(1, m.channels);
      this.clips.set(m.clip, { rate: m.rate, channels, frames: m.frames, decoded: 0, samples: new Float32Array(m.frames * channels) });
    } else if (m.drop !== undefined) {
      this.clips.delete(m.drop);
      for (const [key, voice] of this.voices) if (voice.clip === m.drop) this.voices.delete(key);
    } else if (m.voices) {
      if (m.reset) this.voices.clear();
      const listed = new Set();
      for (const v of m.voices) {
        listed.add(v.key);
        const known = this.voices.get(v.key);
        if (known) {
          known.gain = v.gain;
          known.loop = v.loop;
        } else {
          this.voices.set(v.key, { clip: v.clip, position: v.position, gain: v.gain, loop: v.loop });
        }
      }
      for (const key of this.voices.keys()) if (!listed.has(key)) this.voices.delete(key);
    }
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    left.fill(0);
    if (right !== left) right.fill(0);
    const frames = left.length;
    for (const [key, v] of this.voices) {
      // A clip still to come (or still without a length: a stand-in for a late file) holds its
      // voice at the start.
      const c = this.clips.get(v.clip);
      if (!c || c.frames === 0 || c.decoded === 0) continue;
      const step = c.rate / sampleRate;
      let ended = false;
      for (let i = 0; i < frames && !ended; ++i) {
        if (v.gain > 0 && v.position < c.decoded) {
          const at = Math.floor(v.position) * c.channels;
          const l = c.samples[at];
          left[i] += l * v.gain;
          if (right !== left) right[i] += (c.channels > 1 ? c.samples[at + 1] : l) * v.gain;
        }
        v.position += step;
        if (v.position >= c.frames) {
          if (v.loop) v.position %= c.frames;
          else ended = true;
        }
      }
      if (ended) this.voices.delete(key);
    }
    let peak = 0;
    for (let i = 0; i < frames; ++i) peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
    ++this.blocks;
    if (peak > LOUD) ++this.loud;
    this.peak = Math.max(this.peak, peak);
    if (this.blocks % REPORT_EVERY === 0) this.port.postMessage({ blocks: this.blocks, loud: this.loud, peak: this.peak });
    return true;
  }
}

registerProcessor("railshot-mixer", RailshotMixer);
