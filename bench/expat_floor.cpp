// The XML work a GPX conversion cannot do without, and nothing else: read
// the file as the converter reads it and let expat parse it, with
// namespaces as the reader has them, in the reader's pieces, with no
// handler at all, on one core. Timed by `make bench` next to the converter
// and GPSBabel on the million-point GPX track.
//
//   vialtrex-expat-floor FILE
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/filesystem.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s FICHERO\n", argv[0]);
    return 2;
  }
  std::string content;
  vialtrex::FileSystem& fs = vialtrex::HostFileSystem();
  if (!fs.ReadFile(argv[1], content, fs.UsableMemory())) return 1;
  constexpr std::size_t kChunk = 1 << 20;
  XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
  std::size_t at = 0;
  bool ok = true;
  do {
    const std::size_t size = std::min(kChunk, content.size() - at);
    const bool last = at + size == content.size();
    ok = XML_Parse(parser, content.data() + at, static_cast<int>(size), last) == XML_STATUS_OK;
    at += size;
  } while (ok && at < content.size());
  XML_ParserFree(parser);
  return ok ? 0 : 1;
}
