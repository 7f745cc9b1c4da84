#pragma once
// Where documents are made: the document code registers how a file is
// opened and how an untitled document is made; the application calls these
// for the open-documents event, the Open and New commands and the second
// start's hand-over.  Until a factory is registered, files open in a
// read-only equation window (EquationPreviewWindow).
#include "foundation/Hook.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class LCommander;
class LWindow;

// A document made from an auto-recovery file.
struct RecoveredDocument {
    RecoveredDocument(std::string documentName) : name(std::move(documentName)) {}
    std::string name; // the name the document came back under
    // What of the file could not be read, said to the user ("" when it was
    // read whole).
    std::string lost;
    // Fewer boxes or characters came back than the file holds.
    bool partial = false;
    // The document keeps the file as its own recovery file (it could not
    // write one of its own): the file stays where it is.
    bool keepsFile = false;
};

#define QN_DOCUMENT_FACTORY(X)                                                                                         \
    /* Opens (or prints, when `print`) a file; false when it could not be opened (the factory has told the user     \
       why). */  \
    X(open, Required, "files open as documents",                                                                       \
      bool(const std::filesystem::path& file, bool print, LCommander* super))                                          \
    /* Opens a file a crash left in the auto-recovery folder as an untitled, modified document under the name it  \
       had (Save asks where; the document keeps a recovery file of its own, so the file itself may go to the        \
       Trash).  What came back, or nullopt when nothing of the file could be read (no document is made). */    \
    X(recover, Required, "auto-recovery files open",                                                                   \
      std::optional<RecoveredDocument>(const std::filesystem::path& file, LCommander* super))                          \
    /* Makes an untitled document; its window, or null when it failed. */                                              \
    X(makeNew, Required, "New makes a document", LWindow*(LCommander * super))
struct DocumentFactory {
    QN_DOCUMENT_FACTORY(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(DocumentFactory, QN_DOCUMENT_FACTORY);

// Installs the factory (replacing the previous one).
void RegisterDocumentFactory(DocumentFactory factory);
const DocumentFactory& GetDocumentFactory();
// The factory in force (the composition check reads it).
DocumentFactory& DocumentFactoryInForce();
