#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kolva::audiosynth {

/// Frequency in Hz of MIDI note number `midi` (69 is A4, 440 Hz).
float MidiToHz(double midi);

/// Reads a root such as "C", "F#", "Bb" from the start of `text` into its
/// pitch class (0 = C); returns the number of characters used, 0 when there is none.
size_t ParseRoot(const std::string& text, int& pitchClass);

/// The notes of chord `symbol` ("Am", "G7", "Fmaj7") voiced closely around
/// the G of `octave`, appended to `hz`; false when it is not a chord.
bool ChordNotes(const std::string& symbol, int octave, std::vector<float>& hz);

/// Frequency of a note name such as "A4", "C#3" or "Bb2"; false when it is not one.
bool ParseNoteName(const std::string& name, float& hz);

}  // namespace kolva::audiosynth
