#pragma once
// The document window as the documents' window: every windowed document
// gets a CEqFrameWnd whose view shows the document's editor; the window is
// the document's sub commander, so that what the window does not take (Save,
// Close, Print...) goes to the document.
class CEqDocument;
class CEqFrameWnd;

// Registers the window factory with the documents and the documents as the
// application's way of opening files (the start-up calls this once).
void InstallDocumentShell();

// The window of a document (null for a document without one).
CEqFrameWnd* DocumentWindow(const CEqDocument& document);
