/*
 * Drives expat over a whole document and passes its events to the derived reader's virtual
 * handlers, stopping at the first broken limit. The static callbacks get the object back through
 * expat's user data. Whether the root was accepted decides how a later parse error is taken: as a
 * broken document of the format or as a file of another kind. The expat parser, flags and depth
 * are not reset, so an object serves for one Parse.
 */
#include "formats/guarded_xml.h"

#include <algorithm>

#include "core/text.h"
#include "formats/xml_encodings.h"

namespace vialtrex {

namespace {

// expat takes an int length: the content goes in pieces of this size.
constexpr std::size_t kChunk = 1 << 20;

}  // namespace

// No text handler is set here: until a reader calls WantText(true), OnText is not called. The
// callbacks cast the user data back to this object, so its address must not change while the
// parser lives.
GuardedXmlParser::GuardedXmlParser(std::string_view format) : format_(format) {
  parser_ = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, &GuardedXmlParser::Start, &GuardedXmlParser::End);
  XML_SetStartDoctypeDeclHandler(parser_, &GuardedXmlParser::Doctype);
  XML_SetEntityDeclHandler(parser_, &GuardedXmlParser::Entity);
  // Expat asks this handler only about encodings it does not know itself, such as Windows-1252.
  XML_SetUnknownEncodingHandler(parser_, &SingleByteEncoding, nullptr);
}

GuardedXmlParser::~GuardedXmlParser() { XML_ParserFree(parser_); }

XmlOutcome GuardedXmlParser::Parse(std::string_view content) {
  size_ = content.size();
  std::size_t at = 0;
  // Content of 2.5 MiB goes in as 1, 1 and 0.5 MiB, the last one marked final. Empty content still
  // makes one final call, so that expat reports the missing root.
  do {
    const std::size_t size = std::min(kChunk, content.size() - at);
    const bool last = at + size == content.size();
    // A handler that stops the parser also makes this call fail, so refusals and real parse errors
    // both pass through Failed.
    if (XML_Parse(parser_, content.data() + at, static_cast<int>(size), last) != XML_STATUS_OK) {
      Failed();
      return outcome_;
    }
    at += size;
  } while (at < content.size());
  if (!rootAccepted_) outcome_ = XmlOutcome::NotThisFormat;
  return outcome_;
}

std::string_view GuardedXmlParser::NamespaceOf(std::string_view name) {
  // The last separator is the one expat put in: a namespace may itself contain the character, a
  // local name cannot. "a|b|wpt" splits into "a|b" and "wpt".
  const std::size_t separator = name.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? std::string_view() : name.substr(0, separator);
}

std::string_view GuardedXmlParser::LocalNameOf(std::string_view name) {
  const std::size_t separator = name.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::string_view GuardedXmlParser::LocalNameIn(std::string_view name, std::string_view space) {
  return NamespaceOf(name) == space ? LocalNameOf(name) : std::string_view();
}

void XMLCALL GuardedXmlParser::Start(void* data, const XML_Char* name,
                                     const XML_Char** attributes) {
  auto& self = *static_cast<GuardedXmlParser*>(data);
  // Expat hands over names and values in turn, ended by a null pointer, so a[1] is the value. One
  // of exactly 4096 bytes still passes.
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
    if (std::char_traits<char>::length(a[1]) > kMaxAttribute) {
      self.Refuse("tiene un atributo de más de 4 KiB");
      return;
    }
  }
  // Tested before counting: with 64 elements open, the 65th is refused and OnStart never sees it.
  if (self.depth_ >= kMaxDepth) {
    self.Refuse("anida elementos a más de 64 niveles");
    return;
  }
  ++self.depth_;
  self.OnStart(name, attributes);
}

void XMLCALL GuardedXmlParser::End(void* data, const XML_Char*) {
  auto& self = *static_cast<GuardedXmlParser*>(data);
  // After a stop in the start handler, expat may still report the end of an empty element that was
  // never counted. OnEnd is called even then, so readers must bear an end without a start.
  if (self.depth_ > 0) --self.depth_;
  self.OnEnd();
}

void XMLCALL GuardedXmlParser::Text(void* data, const XML_Char* text, int size) {
  // Expat's text has no terminating null, and one run of text may arrive in several calls, so a
  // reader has to append.
  static_cast<GuardedXmlParser*>(data)->OnText(
      std::string_view(text, static_cast<std::size_t>(size)));
}

void XMLCALL GuardedXmlParser::Doctype(void* data, const XML_Char*, const XML_Char*,
                                       const XML_Char*, int) {
  auto& self = *static_cast<GuardedXmlParser*>(data);
  self.Refuse("declara un DOCTYPE, que un " + self.format_ +
              " no lleva y que puede esconder entidades peligrosas");
}

void XMLCALL GuardedXmlParser::Entity(void* data, const XML_Char*, int, const XML_Char*, int,
                                      const XML_Char*, const XML_Char*, const XML_Char*,
                                      const XML_Char*) {
  auto& self = *static_cast<GuardedXmlParser*>(data);
  // Entity declarations stand inside a DOCTYPE, so Doctype has normally refused already; Refuse
  // then keeps that first reason.
  self.Refuse("declara entidades, que un " + self.format_ + " no lleva");
}

void GuardedXmlParser::Refuse(std::string reason) {
  // Callbacks can still follow a stop, so the first reason is kept against later ones.
  if (!refused_) {
    refused_ = true;
    outcome_ = XmlOutcome::Refused;
    reason_ = std::move(reason);
  }
  // XML_FALSE makes the stop final rather than a pause to resume from.
  XML_StopParser(parser_, XML_FALSE);
}

void GuardedXmlParser::AcceptRoot() {
  rootAccepted_ = true;
  if (!refused_) outcome_ = XmlOutcome::Read;
}

void GuardedXmlParser::NotThisFormat() {
  outcome_ = XmlOutcome::NotThisFormat;
  // Tells Failed that the outcome is already set, so the abort is not taken for a parse error.
  stopped_ = true;
  XML_StopParser(parser_, XML_FALSE);
}

void GuardedXmlParser::WantText(bool wanted) {
  // Expat allows a handler to be changed during a callback, so a reader can switch text on in
  // OnStart and off in OnEnd.
  XML_SetCharacterDataHandler(parser_, wanted ? &GuardedXmlParser::Text : nullptr);
}

std::size_t GuardedXmlParser::ByteIndex() const {
  // Expat gives -1 when it has no position, which would become a huge number as an unsigned size.
  return static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(parser_)));
}

// After expat gave up or a handler stopped it.
void GuardedXmlParser::Failed() {
  if (refused_ || stopped_) return;
  const XML_Error error = XML_GetErrorCode(parser_);
  const auto line = XML_GetCurrentLineNumber(parser_);
  // Comes before the root test: an unreadable encoding shows up in the XML declaration, when no
  // root can have been accepted yet.
  if (error == XML_ERROR_UNKNOWN_ENCODING || error == XML_ERROR_INCORRECT_ENCODING) {
    outcome_ = XmlOutcome::Refused;
    reason_ =
        "está en una codificación que no se puede leer (se leen UTF-8, UTF-16, ISO-8859-1, "
        "ISO-8859-15, Windows-1252 y US-ASCII)";
    return;
  }
  if (!rootAccepted_) {
    outcome_ = XmlOutcome::NotThisFormat;
    return;
  }
  outcome_ = XmlOutcome::Refused;
  reason_ = "no es un XML bien formado (línea " + DecimalText(static_cast<long long>(line)) + ": " +
            XML_ErrorString(error) + ")";
}

}  // namespace vialtrex
