#pragma once
// Names of the numbers of the MTEF equation format (record tags, options,
// typefaces, template selectors) and of the engine's element kinds that the
// MathType reader builds from them.

namespace mtef {

// ---- containers ----
enum Container : int {
    kFormatNone = 0,
    kFormatText = 1,      // MathType's text form: "MathType!MTEF!" and 6-bit data
    kFormatPict = 2,      // a PICT picture with "MATH" behind it
    kFormatPlaceable = 3, // a Windows metafile with its placeable header
    kFormatMetafile = 4,  // a standard Windows metafile
    kFormatBare = 6,      // bare MTEF
    kFormatOle = 7,       // an "Equation Native" stream: the 28-byte OLE header, then MTEF
};

inline constexpr int kPictFileHeader = 512;
inline constexpr int kPictMathHeader = 10;
inline constexpr int kPlaceableHeader = 22;
inline constexpr int kMetafileHeader = 18;
inline constexpr int kWmfEscape = 0x0626;
inline constexpr int kOleHeader = 28;
inline constexpr unsigned kOleVersion = 0x00020000;
inline constexpr unsigned kPlaceableKey = 0x9AC6CDD7;

// ---- limits ----
inline constexpr int kMaxDepth = 64;        // nested record lists
inline constexpr int kMaxMatrixSide = 31;   // rows or columns of a matrix
inline constexpr int kMaxNameLength = 2046; // font and encoding names
inline constexpr int kMaxV3FontName = 250;
inline constexpr int kMaxDimensionDigits = 63;

// ---- MTEF 5 records ----
enum Record : int {
    kEnd = 0,
    kLine = 1,
    kChar = 2,
    kTmpl = 3,
    kPile = 4,
    kMatrix = 5,
    kEmbell = 6,
    kRuler = 7,
    kFontStyleDef = 8, // MTEF 2/3: FONT
    kSize = 9,
    kFull = 10,
    kSub = 11,
    kSub2 = 12,
    kSym = 13,
    kSubSym = 14,
    kColor = 15, // MTEF 2/3: an illegal record
    kColorDef = 16,
    kFontDef = 17,
    kEqnPrefs = 18,
    kEncodingDef = 19,
    kFirstFuture = 100,
};

// Options of the records (MTEF 5 option byte; the high nibble of an MTEF 2/3 tag).
inline constexpr int kOptNudge = 0x08;
inline constexpr int kOptLineNull = 0x01;
inline constexpr int kOptRuler = 0x02;
inline constexpr int kOptLineSpace = 0x04;
inline constexpr int kOptCharEmbell = 0x01;    // MTEF 5
inline constexpr int kOptCharEncChar8 = 0x04;  // MTEF 5
inline constexpr int kOptCharEncChar16 = 0x10; // MTEF 5
inline constexpr int kOptCharNoMtcode = 0x20;  // MTEF 5
inline constexpr int kOptV3CharEmbell = 0x02;
inline constexpr int kOptV3CharFuncStart = 0x01;
inline constexpr int kOptColorCmyk = 0x01;
inline constexpr int kOptColorName = 0x04;

// The SIZE record's kinds besides the typesizes.
inline constexpr int kSizeExplicit = 101;
inline constexpr int kSizeLargeDelta = 100;

// Character style bits of FONT_STYLE_DEF.
inline constexpr int kCharStyleItalic = 0x01;
inline constexpr int kCharStyleBold = 0x02;

// ---- typefaces (typeface byte minus 128) ----
enum Typeface : int {
    kFnText = 1,
    kFnFunction = 2,
    kFnVariable = 3,
    kFnLcGreek = 4,
    kFnUcGreek = 5,
    kFnSymbol = 6,
    kFnVector = 7,
    kFnNumber = 8,
    kFnUser1 = 9,
    kFnUser2 = 10,
    kFnMtExtra = 11,
    kFnTextFE = 12,
    kFnExpand = 22,
    kFnMarker = 23,
    kFnSpace = 24,
};

// ---- template selectors of MTEF 5 ----
enum Selector5 : int {
    kT5Angle = 0,
    kT5Paren,
    kT5Brace,
    kT5Brack,
    kT5Bar,
    kT5DBar,
    kT5Floor,
    kT5Ceiling,
    kT5OBrack,
    kT5Interval,
    kT5Root,
    kT5Fract,
    kT5UBar,
    kT5OBar,
    kT5Arrow,
    kT5Integ,
    kT5Sum,
    kT5Prod,
    kT5Coprod,
    kT5Union,
    kT5Inter,
    kT5IntOp,
    kT5SumOp,
    kT5Lim,
    kT5HBrace,
    kT5HBrack,
    kT5LDiv,
    kT5Sub,
    kT5Sup,
    kT5SubSup,
    kT5Dirac,
    kT5Vec,
    kT5Tilde,
    kT5Hat,
    kT5Arc,
    kT5JStatus,
    kT5Strike,
    kT5Box,
    kT5Count
};
static_assert(kT5Count == 38);

// ---- template selectors of MTEF 2/3 ----
enum Selector3 : int {
    kT3Angle = 0,
    kT3Paren,
    kT3Brace,
    kT3Brack,
    kT3Bar,
    kT3DBar,
    kT3Floor,
    kT3Ceiling,
    kT3LBLB,
    kT3RBRB,
    kT3RBLB,
    kT3LBRP,
    kT3LPRB,
    kT3Root,
    kT3Fract,
    kT3Script,
    kT3UBar,
    kT3OBar,
    kT3LArrow,
    kT3RArrow,
    kT3BArrow,
    kT3SInt,
    kT3DInt,
    kT3TInt,
    kT3SSInt,
    kT3DSInt,
    kT3TSInt,
    kT3UHBrace,
    kT3LHBrace,
    kT3Sum,
    kT3ISum,
    kT3Prod,
    kT3IProd,
    kT3Coprod,
    kT3ICoprod,
    kT3Union,
    kT3IUnion,
    kT3Inter,
    kT3IInter,
    kT3Lim,
    kT3LDiv,
    kT3SlFract,
    kT3IntOp,
    kT3SumOp,
    kT3LScript,
    kT3Dirac,
    kT3UArrow,
    kT3OArrow,
    kT3OArc,
    kT3Count
};
static_assert(kT3Count == 49);

// ---- embellishments (both versions) ----
inline constexpr int kEmbellFirst = 2;
inline constexpr int kEmbellLast = 37;

// Thrown by the bounded cursor when a field lies past the end of the MTEF
// bytes, and by the depth guard; the read stops with error 15 at `place`.
struct Stop {
    const char* place;
};

} // namespace mtef

// ---- element kinds of the engine (QNF template, shape, accent and symbol numbers) ----
namespace mlkind {

// Fence shapes.
enum : int {
    kNoFence = -1,
    kLeftParen = 3,
    kRightParen = 4,
    kLeftBracket = 5,
    kRightBracket = 6,
    kLeftBrace = 7,
    kRightBrace = 8,
    kLeftAngle = 9,
    kRightAngle = 10,
    kLeftFloor = 11,
    kRightFloor = 12,
    kLeftCeiling = 13,
    kRightCeiling = 14,
    kVerticalBar = 22,
    kDoubleBar = 24,
    kLeftWhiteBracket = 33,
    kRightWhiteBracket = 34,
};

// Stretchy shapes of bars, braces, arrows and strokes.
enum : int {
    kBraceOver = 15,
    kBraceUnder = 16,
    kBracketOver = 17,
    kBracketUnder = 18,
    kArcOver = 19,
    kStrokeRising = 21,
    kBarSingle = 23,
    kBarDouble = 25,
    kArrowLeft = 29,
    kArrowRight = 30,
    kArrowBoth = 31,
    kStrokeFalling = 36,
    kStrokeCross = 37,
    kWideTilde = 41,
    kWideHat = 42,
    kArrowPairUpperShort = 45,
    kArrowPairLowerShort = 46,
    kArrowPairEqual = 47,
    kHarpoonPairUpperShort = 48,
    kHarpoonPairLowerShort = 49,
    kHarpoonPairEqual = 50,
    kHarpoonLeftUp = 51,
    kHarpoonLeftDown = 52,
    kHarpoonRightUp = 53,
    kHarpoonRightDown = 54,
};

// Template kinds (QNF \T(n)).
enum : int {
    kTFenceBoth = 0,
    kTFenceLeft = 1,
    kTFenceRight = 2,
    kTBraceOver = 3,
    kTBraceUnder = 4,
    kTFraction = 6,
    kTFractionSmall = 7,
    kTSlash = 8,
    kTSlashSmall = 9,
    kTSlashBaseline = 10,
    kTSqrt = 11,
    kTNthRoot = 12,
    kTLongDivision = 13,
    kTLongDivisionQuotient = 14,
    kTScriptBoth = 15,
    kTScriptSub = 16,
    kTScriptSup = 17,
    kTLeftScriptBoth = 18,
    kTLeftScriptSub = 19,
    kTLeftScriptSup = 20,
    kTLimBoth = 21,
    kTLimUnder = 22,
    kTLimOver = 23,
    kTOpScriptBoth = 24,
    kTOpScriptSub = 25,
    kTOpScriptSup = 26,
    kTOpLimBoth = 27,
    kTOpLimUnder = 28,
    kTOpLimOver = 29,
    kTIntNone = 30,
    kTIntSub = 31,
    kTIntSubSup = 32,
    kTIntUnder = 33,
    kTIntUnderOver = 34,
    kTSumNone = 35,
    kTSumSub = 36,
    kTSumSubSup = 37,
    kTSumUnder = 38,
    kTSumUnderOver = 39,
    kTLongArrowBoth = 40,
    kTLongArrowUnder = 41,
    kTLongArrowOver = 42,
    kTArrowUnder = 43,
    kTArrowOver = 44,
    kTBarUnder = 45,
    kTBarOver = 46,
};

// Frame styles of a box.
enum : int { kFrameAll = 0, kFrameLeftTop, kFrameRightTop, kFrameLeftBottom, kFrameRightBottom };

// Integral families.
enum : int { kIntPlain = 0, kIntContour = 1, kIntClockwise = 43, kIntAnticlockwise = 44 };

// Symbol ids.
enum : int {
    kSymSum = 450,
    kSymProd = 389,
    kSymCoprod = 145,
    kSymUnion = 86,
    kSymInter = 84,
    kSymDagger = 154,
    kSymNotSign = 437,
};

// Accent positions and kinds.
enum : int { kAccentLeft = 0, kAccentRight = 1, kAccentOver = 2, kAccentThrough = 4 };

// QNF space kinds.
enum : int { kSpaceZero = 0, kSpaceThin = 1, kSpaceThick = 3, kSpaceEm = 6, kSpaceHair = 7 };

// QNF style numbers.
enum : int {
    kStyleUnset = -1,
    kStyleFunction = 1,
    kStyleVariable = 2,
    kStyleVector = 5,
    kStyleNumber = 6,
    kStyleText = 7,
    kStyleUser1 = 8,
    kStyleUser2 = 9,
};

} // namespace mlkind
