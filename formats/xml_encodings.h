// The single-byte encodings a GPX may declare beyond the four expat reads
// by itself (UTF-8, UTF-16, ISO-8859-1, US-ASCII): Windows-1252, which
// programs on Windows write, ISO-8859-15, and other names of Latin-1.
#pragma once

#include <expat.h>

namespace vialtrex {

// For XML_SetUnknownEncodingHandler: fills `info` and returns
// XML_STATUS_OK for a known name (case, "-", "_" and blanks aside), else
// XML_STATUS_ERROR, which leaves the document refused as expat refuses it.
int XMLCALL SingleByteEncoding(void* data, const XML_Char* name, XML_Encoding* info);

}  // namespace vialtrex
