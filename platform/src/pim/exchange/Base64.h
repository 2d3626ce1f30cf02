// Base64 (RFC 4648, with padding) for the pictures and binary notes of the
// exchange files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pal::pim {

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);
// Nothing for text that is not base64 (blanks and line breaks are skipped).
std::optional<std::vector<std::uint8_t>> DecodeBase64(const std::string& text);

}  // namespace pal::pim
