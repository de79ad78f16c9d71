// libFuzzer target: a song line's initials and the initial-letter search over any bytes.
//
// The line and the search text are copies of exactly their own length, so AddressSanitizer stops any read
// past either. The search result is compared with a plain reference: the search text occurs, ASCII letters
// folded, at a character start of the initials or of the line's first kLineHeadLength bytes, and ends at a
// character end; bytes inside a two-byte character compare exactly. Every piece of the initials cut at
// character boundaries must be found.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/songs/song_chars.h"
#include "app/songs/song_initials.h"
#include "app/songs/song_search.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "song_search_fuzz: %s\n", what);
  __builtin_trap();
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Character starts of `text` plus its end, as the song page steps: any byte >= 0x80 with a byte after it
// starts a two-byte character.
std::vector<bool> Boundaries(std::string_view text) {
  std::vector<bool> starts(text.size() + 1, false);
  std::size_t p = 0;
  while (p < text.size()) {
    starts[p] = true;
    p += (static_cast<unsigned char>(text[p]) >= 0x80 && p + 1 < text.size()) ? 2 : 1;
  }
  starts[text.size()] = true;
  return starts;
}

bool ReferenceOccurs(std::string_view text, std::size_t limit, std::string_view search) {
  const std::vector<bool> starts = Boundaries(text);
  limit = std::min(limit, text.size());
  for (std::size_t p = 0; p + search.size() <= limit; ++p) {
    if (!starts[p] || !starts[p + search.size()]) continue;
    bool same = true;
    for (std::size_t i = 0; i < search.size() && same; ++i) {
      same = starts[p + i] ? Lower(text[p + i]) == Lower(search[i]) : text[p + i] == search[i];
    }
    if (same) return true;
  }
  return false;
}

// A buffer of exactly the text's length, so that a read past its end is caught.
std::unique_ptr<char[]> ExactCopy(std::string_view text) {
  std::unique_ptr<char[]> copy(new char[text.size()]);
  std::copy(text.begin(), text.end(), copy.get());
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string searchText = input.ConsumeRandomLengthString(32);
  const std::string lineText = input.ConsumeRemainingBytesAsString();
  const auto lineBuffer = ExactCopy(lineText);
  const auto searchBuffer = ExactCopy(searchText);
  const std::string_view line(lineBuffer.get(), lineText.size());
  const std::string_view search(searchBuffer.get(), searchText.size());

  const std::string initials = songs::Initials(line);
  if (initials.size() > line.size()) Fail("the initials are longer than the line");
  if (songs::Initials(initials) != initials) Fail("the initials of the initials differ");
  // Each character of the line gives itself or one lower-case letter, in order.
  {
    std::size_t p = 0;
    std::size_t q = 0;
    while (p < line.size()) {
      const std::size_t length = songs::SongCharLength(line, p);
      if (q < initials.size() && initials.compare(q, length, line.substr(p, length)) == 0) {
        q += length;
      } else if (length == 2 && q < initials.size() && initials[q] >= 'a' && initials[q] <= 'z') {
        ++q;
      } else {
        Fail("the initials do not follow the line character by character");
      }
      p += length;
    }
    if (q != initials.size()) Fail("the initials hold more than the line's characters");
  }

  const bool expected = !search.empty() && (ReferenceOccurs(initials, initials.size(), search) ||
                                            ReferenceOccurs(line, songs::kLineHeadLength, search));
  if (songs::MatchesSearch(line, search) != expected) Fail("the search disagrees with the reference");

  // Every whole-character piece of the initials is found.
  const std::vector<bool> starts = Boundaries(initials);
  if (!initials.empty()) {
    std::size_t from = input.ConsumeIntegral<std::size_t>() % initials.size();
    while (!starts[from]) --from;
    std::size_t to = from + 1 + input.ConsumeIntegral<std::size_t>() % (initials.size() - from);
    while (!starts[to]) ++to;
    const std::string piece = initials.substr(from, to - from);
    if (!songs::MatchesSearch(line, piece)) Fail("a piece of the initials is not found");
  }

  const std::vector<bool> selection = songs::SearchSelection({lineText, initials, searchText}, search);
  if (selection.size() != 3 || selection[0] != expected ||
      selection[1] != songs::MatchesSearch(initials, search) ||
      selection[2] != songs::MatchesSearch(searchText, search)) {
    Fail("the selection disagrees with the search of each line");
  }
  return 0;
}
