#pragma once
// A plain window that shows one equation, drawn through the drawing port
// into a Cairo image and blitted; the window the application opens for a
// file while no document factory is registered, and for an untitled start.
#include "platform/framework/LWindow.h"

#include <filesystem>
#include <memory>
#include <string>

class EquationPane;

// The equation shown in an untitled window.
inline constexpr const char* kUntitledWindowTitle = "untitled";

class EquationPreviewWindow : public LWindow {
public:
    // Reads and draws `file`; an empty path gives an untitled, empty window.
    // Throws FrameworkError when the file cannot be read or is not QNF.
    EquationPreviewWindow(const std::filesystem::path& file, LCommander* super);
    // Shows QNF text directly (tests, untitled windows).
    EquationPreviewWindow(const std::string& title, const std::string& qnf, LCommander* super);

    const std::filesystem::path& GetFile() const { return mFile; }
    // The picture's size in pixels (0 x 0 for an empty equation).
    int PictureWidth() const;
    int PictureHeight() const;

private:
    void SetEquation(const std::string& qnf);
    std::filesystem::path mFile;
    EquationPane* mPane = nullptr;
};

// Reads a QNF file, bounded (QNF documents are small); false with a message.
bool ReadQnfFile(const std::filesystem::path& file, std::string& out, std::string& error);
