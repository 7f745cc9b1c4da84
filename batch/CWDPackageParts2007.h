#pragma once
// The two XML parts of a Word .docx package that the extraction reads: the
// document ("word/document.xml"), where the embedded equation objects and
// the pictures are found, and its relationships
// ("word/_rels/document.xml.rels"), which name the parts they point to.
//
// Both are parsed without any DTD: a text that declares one is refused.
#include "foundation/CMlXMLDocument.h"

#include <memory>
#include <string>
#include <vector>

class CWDReport;

// One object or picture found in the document, in document order.
struct ST_OLEINFO2007 {
    enum Kind { kEquationObject = 0, kPicture = 1 };
    int kind = kEquationObject;
    std::string progId;
    std::string objectId; // r:id of o:OLEObject
    std::string imageId;  // r:id of v:imagedata or r:embed of a:blip; empty when none
};

// Whether XML text may be parsed: no document type declaration.
bool IsPlainXml(const std::string& text);

class CWDDocument2007 {
public:
    explicit CWDDocument2007(CWDReport* report) : m_report(report) {}
    // False with code 10 when the text does not parse.
    bool ExtractOleObjectInformation(const std::string& xml);
    const std::vector<ST_OLEINFO2007>& GetOleObjectInformation() const { return m_entries; }

private:
    void CheckNodeList(const CMlXMLNode& root);
    void CheckObjectData(const CMlXMLNode& object);
    void CheckPictureData(const CMlXMLNode& blipFill);

    CWDReport* m_report;
    std::vector<ST_OLEINFO2007> m_entries;
};

class CWDRelation2007 {
public:
    explicit CWDRelation2007(CWDReport* report) : m_report(report) {}
    // False with code 10 when the text does not parse.
    bool Create(const std::string& xml);
    // The target of the first relationship with that id; false when none.
    // External targets are never given.
    bool GetTargetName(const std::string& id, std::string& target) const;

private:
    struct Relation {
        std::string id, target;
        bool external = false;
    };
    CWDReport* m_report;
    std::vector<Relation> m_relations;
};

// The part name a relationship target of "word/document.xml" stands for:
// relative targets are resolved against "word/", an absolute one names the
// part from the package root; "." and ".." segments are resolved and a target
// that leaves the package gives an empty name.
std::string ResolvePartName(const std::string& target);
// The extension (with its dot) of a part name when it is 1 to 8 letters or
// digits; empty otherwise.
std::string PictureExtension(const std::string& partName);
