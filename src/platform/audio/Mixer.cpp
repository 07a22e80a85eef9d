/*
 * Renders audio block by block: Render drains the command queue through Apply, adds the active
 * voices into the output and moves the clock on. A voice has at most one playing clip and one
 * booked start, so RenderVoice can mix the old clip up to the start and the new one after it
 * within a single block. MixRange does the adding, looping and end detection. Once a voice has
 * nothing playing or booked, Finish publishes its play number, which lets the game thread release
 * the clips.
 */
#include "platform/audio/Mixer.hpp"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioFormat.hpp"

namespace kolva {

Mixer::Mixer() {
  m_GroupGain.fill(1.0f);
  m_GroupCurrentGain.fill(1.0f);
}

void Mixer::Render(float* out, int frames) {
  MixerCommand command;
  while (m_Queue.TryPop(command)) {
    Apply(command);
  }
  if (frames <= 0) {
    return;
  }
  std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * AUDIO_CHANNELS);
  const std::uint64_t blockStart = m_FramesRendered.load(std::memory_order_relaxed);
  for (int i = 0; i < MAX_VOICES; ++i) {
    Voice& voice = m_Voices[static_cast<std::size_t>(i)];
    if (!voice.active) {
      continue;
    }
    RenderVoice(voice, out, frames, blockStart);
    // A voice whose clip ran out stays active while a start is still booked, so its end is not
    // reported early.
    if (!voice.playing && voice.pendingStart < 0) {
      Finish(i, voice);
    }
  }
  // Updated after the loop, because each voice ramps from the old gains to the new ones.
  m_GroupCurrentGain = m_GroupGain;
  m_FramesRendered.store(blockStart + static_cast<std::uint64_t>(frames), std::memory_order_release);
}

void Mixer::Apply(const MixerCommand& command) {
  if (command.type == MixerCommand::Type::SetGroupGain) {
    if (command.index < MAX_GROUPS) {
      m_GroupGain[command.index] = command.value;
    }
    return;
  }
  if (command.index >= MAX_VOICES) {
    return;
  }
  Voice& voice = m_Voices[command.index];
  switch (command.type) {
    case MixerCommand::Type::Play:
      voice.sequence = command.sequence;
      voice.loop = command.flag;
      voice.group = command.group < MAX_GROUPS ? command.group : static_cast<std::uint16_t>(MASTER_GROUP);
      voice.volume = command.value;
      // A silent voice has nothing to ramp from, so it takes the volume at once; a playing one
      // slides there over the block.
      if (!voice.playing) {
        voice.currentVolume = voice.volume;
      }
      voice.pendingClip = command.clip;
      voice.pendingFrameCount = command.clip != nullptr ? command.frameCount : 0;
      // A start "now" is a start at the first frame of this block.
      voice.pendingStart = command.startFrame < 0 ? 0 : command.startFrame;
      voice.active = true;
      break;
    case MixerCommand::Type::Stop:
      voice.pendingStart = -1;
      // A voice that is only booked has nothing to fade, so its end is reported below, before the
      // block is mixed.
      voice.stopping = voice.playing;
      if (!voice.playing) {
        Finish(command.index, voice);
      }
      break;
    case MixerCommand::Type::SetVolume:
      voice.volume = command.value;
      if (!voice.playing) {
        voice.currentVolume = voice.volume;
      }
      break;
    case MixerCommand::Type::SetLoop:
      voice.loop = command.flag;
      break;
    case MixerCommand::Type::SetGroup:
      voice.group = command.group < MAX_GROUPS ? command.group : static_cast<std::uint16_t>(MASTER_GROUP);
      break;
    case MixerCommand::Type::SetGroupGain:
      break;
  }
}

void Mixer::RenderVoice(Voice& voice, float* out, int frames, std::uint64_t blockStart) {
  const float busStart = m_GroupCurrentGain[voice.group] * m_GroupCurrentGain[MASTER_GROUP];
  const float busEnd = m_GroupGain[voice.group] * m_GroupGain[MASTER_GROUP];
  const float gainTarget = voice.volume * busEnd;
  const float blockLength = static_cast<float>(frames);
  float gain0 = voice.currentVolume * busStart;

  // Where in this block a booked start falls (frames when it does not).
  int startOffset = frames;
  if (voice.pendingStart >= 0) {
    // With blockStart 1600 and 800 frames, a start at 2000 gives offset 400, one at 1000 is late
    // and clamps to 0, and one at 2400 waits for the next block.
    const std::int64_t relative = voice.pendingStart - static_cast<std::int64_t>(blockStart);
    if (relative < frames) {
      startOffset = static_cast<int>(std::max<std::int64_t>(relative, 0));
    }
  }
  if (voice.playing) {
    // What was playing before the booked start; a stop fades it out.
    const float gainEnd = voice.stopping ? 0.0f : gainTarget;
    // The step spans the whole block, not just this range, so without a stop a restart halfway
    // carries on along the same ramp: from 0.2 to 1.0 over 800 frames, frame 400 is at 0.6.
    MixRange(voice, out, 0, startOffset, gain0, (gainEnd - gain0) / blockLength);
    if (voice.stopping) {
      voice.playing = false;
      voice.stopping = false;
      gain0 = voice.volume * busStart;  // a new play after a stop starts at its own volume
    }
  }
  if (startOffset < frames) {
    voice.clip = voice.pendingClip;
    voice.frameCount = voice.pendingFrameCount;
    voice.position = 0;
    voice.pendingStart = -1;
    voice.playing = true;
    MixRange(voice, out, startOffset, frames, gain0, (gainTarget - gain0) / blockLength);
  }
  voice.currentVolume = voice.volume;
}

namespace {

/// Adds `count` frames of `source` × `scale` to `target`, frame `first + k`
/// of the block at gain `gain0 + gainStep × (first + k)`.
template <class Sample>
void Accumulate(const Sample* source, float scale, float* target, int count, float gain0, float gainStep, int first) {
  for (int k = 0; k < count; ++k) {
    const float gain = gain0 + gainStep * static_cast<float>(first + k);
    target[2 * k] += static_cast<float>(source[2 * k]) * scale * gain;
    target[2 * k + 1] += static_cast<float>(source[2 * k + 1]) * scale * gain;
  }
}

}  // namespace

void Mixer::MixRange(Voice& voice, float* out, int from, int to, float gain0, float gainStep) {
  int i = from;
  while (i < to && voice.playing) {
    // A play without a clip has frameCount 0 and a null clip pointer, so this check must come
    // before the clip is read below.
    if (voice.position >= voice.frameCount) {
      // An empty clip, or the end reached exactly at a block boundary.
      if (voice.loop && voice.frameCount > 0) {
        voice.position = 0;
      } else {
        voice.playing = false;
        break;
      }
    }
    // With 800 frames wanted and 300 left in a looping clip, this pass covers 300 and the loop
    // comes round for the other 500.
    const int count = std::min(to - i, static_cast<int>(voice.frameCount - voice.position));
    // Frames not decoded yet (or not at all, where nobody listens) pass in
    // silence: the voice keeps its time.
    const std::uint32_t ready = voice.clip->framesReady.load(std::memory_order_acquire);
    // If 12000 frames are ready and the voice is at 11900, a pass of 800 mixes 100 and leaves 700
    // silent, yet position still moves on by 800.
    const int audible = voice.position < ready ? std::min(count, static_cast<int>(ready - voice.position)) : 0;
    const std::size_t offset = static_cast<std::size_t>(voice.position) * AUDIO_CHANNELS;
    float* target = out + static_cast<std::size_t>(i) * AUDIO_CHANNELS;
    if (voice.clip->f32 != nullptr) {
      Accumulate(voice.clip->f32 + offset, 1.0f, target, audible, gain0, gainStep, i);
    } else if (voice.clip->s16 != nullptr) {
      Accumulate(voice.clip->s16 + offset, 1.0f / 32768.0f, target, audible, gain0, gainStep, i);
    }
    voice.position += static_cast<std::uint32_t>(count);
    i += count;
    if (voice.position >= voice.frameCount) {
      if (voice.loop) {
        voice.position = 0;
      } else {
        voice.playing = false;
      }
    }
  }
}

void Mixer::Finish(int index, Voice& voice) {
  voice.active = false;
  // Stored after the mixer's last read of the play's clip. The acquire in GetEndedSequence pairs
  // with this release, so the game thread can let the clip go once it sees the number.
  m_Ended[static_cast<std::size_t>(index)].store(voice.sequence, std::memory_order_release);
}

}  // namespace kolva
