#pragma once

#include <filesystem>
#include <string>

// What the generic family "monospace" resolves to in a private font set-up.
enum class TMonospaceFace {
    // DejaVu Sans Mono, flagged fixed-pitch as usual.
    FlaggedFixedPitch,
    // DejaVu Sans Mono with its fixed-pitch flag taken away while it is scanned: glyphs of one
    // width that the font library calls proportional, as it does for Noto Mono.
    UnflaggedFixedPitch,
    // DejaVu Sans, a proportional face whose digits share one width, as a machine's
    // configuration may hand out for "monospace".
    Proportional,
};

// The name of a set-up, for messages and file names.
std::string FontSetUpName(TMonospaceFace face);

// Writes into `folder` a font configuration of its own, for FONTCONFIG_FILE: only the DejaVu faces
// of fonts-dejavu-core, whatever else the machine has, the sans-serif families resolved to DejaVu
// Sans and "monospace" to `face`; its cache in `folder` too. Returns the file's path; throws
// std::runtime_error when the DejaVu faces are missing.
std::filesystem::path WriteFontConfiguration(const std::filesystem::path& folder, TMonospaceFace face);
