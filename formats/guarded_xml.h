// The expat parser every XML input goes through, with the limits that keep
// a hostile document from costing more than its size: no DTD (so no
// entity to expand), a bounded depth, bounded attributes, the content fed
// in pieces expat can take. The readers of GPX and KML derive from it and
// see elements by their namespace-qualified names.
#pragma once

#include <expat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vialtrex {

enum class XmlOutcome {
  NotThisFormat,  // no XML document whose root the reader took
  Refused,        // a document of the format that cannot be read safely or whole
  Read,
};

class GuardedXmlParser {
 public:
  // Expat's names are the namespace, this separator and the local name.
  static constexpr char kNamespaceSeparator = '|';
  // Well above anything GPX, KML and their extensions nest, far below
  // what would hurt: a document of deeper elements is refused.
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxAttribute = 4 * 1024;

  // `format` names the format in the reasons for the user: "GPX", "KML".
  explicit GuardedXmlParser(std::string_view format);
  virtual ~GuardedXmlParser();
  GuardedXmlParser(const GuardedXmlParser&) = delete;
  GuardedXmlParser& operator=(const GuardedXmlParser&) = delete;

  // Parses the whole content; the reason says why, for Refused.
  XmlOutcome Parse(std::string_view content);
  const std::string& Reason() const { return reason_; }

  // The local name of `name` when its namespace is `space`; empty otherwise.
  static std::string_view LocalNameIn(std::string_view name, std::string_view space);
  static std::string_view NamespaceOf(std::string_view name);
  static std::string_view LocalNameOf(std::string_view name);

 protected:
  // Called within the depth and attribute limits only.
  virtual void OnStart(std::string_view name, const XML_Char** attributes) = 0;
  virtual void OnEnd() = 0;
  // Only while WantText(true) is in force.
  virtual void OnText(std::string_view text) = 0;

  // The root is of the format: from now on a broken document is refused
  // rather than taken for a file of another kind.
  void AcceptRoot();
  void NotThisFormat();
  void Refuse(std::string reason);
  // Text is wanted only where a reader keeps it: expat then need not hand
  // over the blanks between the elements.
  void WantText(bool wanted);
  // How far into the content expat has come.
  std::size_t ByteIndex() const;
  std::size_t ContentSize() const { return size_; }

 private:
  static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL End(void* data, const XML_Char* name);
  static void XMLCALL Text(void* data, const XML_Char* text, int size);
  static void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int);
  static void XMLCALL Entity(void* data, const XML_Char*, int, const XML_Char*, int,
                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*);
  void Failed();

  XML_Parser parser_;
  std::string format_;
  XmlOutcome outcome_ = XmlOutcome::NotThisFormat;
  std::string reason_;
  bool rootAccepted_ = false;
  bool stopped_ = false;
  bool refused_ = false;
  int depth_ = 0;
  std::size_t size_ = 0;
};

}  // namespace vialtrex
