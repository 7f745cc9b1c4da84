#pragma once
// The character information of a document window: five texts describing
// the node at the caret (or at the moving end of the selection): its font
// and font technology; its size level and style; its point size and bounds;
// the character, symbol or shape it shows; the template or box holding it.
#include <array>
#include <string>

class CEq;
class CEqEdit;

struct CharacterInfoTexts {
    std::array<std::string, 5> text;
};

// The node the panes describe (null: the box alone).
CEq* CharacterInfoNode(const CEqEdit& editor);
CharacterInfoTexts DescribeCaret(CEqEdit& editor);

// The pieces, for the tables of the tests.
const char* SizeLevelName(unsigned level);
// `symbolCharacter`: a character node that is a symbol (its style 0 reads differently).
std::string StyleName(unsigned style, bool symbolCharacter);
const char* FaceSuffix(int face);
// A template's name, with its height or width level when that is not 0.
std::string TemplateText(const CEq* templ);
const char* ShapeName(unsigned kind);
const char* SpaceKindName(unsigned kind);
