/* Grammar of the program's TeX dialect.  GNU Bison builds the LR parser from
   this file at build time (tex/CMakeLists.txt).  The token numbers are fixed:
   the command table (TexTables.cpp) and the lexer return them, and the
   writer's vocabulary is defined by them.  The actions build the equation
   tree through TexReader (TexReader.h); every production's tree is described
   beside it. */
%require "3.0"
%define api.pure full
%define api.token.prefix {TK_}
%define parse.error simple
%parse-param {TexReader& P}
%lex-param {TexReader& P}

%code requires {
#include <string>
class CEq;
class TexReader;
}

%code {
#include "tex/TexReader.h"
// At most 200 parser states: deeper input ends with the stack-overflow message.
#define YYMAXDEPTH 200
#define YYINITDEPTH 200
static int yylex(YYSTYPE* value, TexReader& P) { return P.lex(*value); }
static void yyerror(TexReader& P, const char* message) { P.syntaxError(message); }
// A failed builder ends the parse with the production's number in the message.
#define NEED(node, production) do { if (!(node)) { P.actionFailed(production); YYABORT; } } while (0)
}

%union {
  CEq* node;
  int num;
  double real;
  std::string* text;
}

%destructor { P.dispose($$); } <node>
%destructor { delete $$; } <text>

/* Tokens made by the lexer itself. */
%token AMP 38
%token <num> FUNC 279
%token <text> OTHERCMD 280
%token <num> NUMBER 293
%token SUB0 301 SUP0 302
%token LIMITS0 307 NOLIMITS0 308
%token MATHOPEN 317 MATHCLOSE 318 LBRACE 319 RBRACE 320 DOCSTART 321 DOCEND 322
%token <text> FONTNAME 346
%token SPACE0 389 SPACE1 390 NEGSPACE 397
%token <num> PRIMES 415
%token <num> CHAR 479 WCHAR 480 SYMBOL 481
%token <text> WRUN 482 RUN 483
/* Commands the writer uses beyond the classic command table. */
%token hphantom 352
%token sptilde 408 spdot 409 spddot 410 spdddot 411 spcheck 412 sphat 413 spacute 414
%token spdegree 487 negatebox 488 framedbox 489 fullslot 490 symbolslot 491
%token symbolnumber 492 charcode 493 fenceshape 494 spacekind 495 accentbox 496
%token overtilde 497 overhat 498 overshape 499 undershape 500 overarrowshape 501 underarrowshape 502
%token longarrowshape 505
/* Shifts: "\kern" a length, "\raise"/"\lower" a length and "\hbox" (the lexer reads the
   length, in points, and the box command; a lower is a negative raise). */
%token <real> kern 503 raise 504
/* The command table's tokens. */
%token left 257
%token right 258
%token bleft 259
%token bright 260
%token cleft 261
%token cright 262
%token not 263
%token midbar 264
%token cr 265
%token of 266
%token matrix 267
%token pmatrix 268
%token bordermatrix 269
%token operatorname 270
%token operatornamewithlimits 271
%token eqalign 272
%token binom 273
%token tbinom 274
%token dbinom 275
%token cases 276
%token text 277
%token mathstyle 278
%token frac 281
%token thickfrac 282
%token tfrac 283
%token dfrac 284
%token over 285
%token tover 286
%token dover 287
%token buildrel 288
%token sqrt 289
%token root 290
%token csqrt 291
%token croot 292
%token above 294
%token atop 295
%token brace 296
%token choose 297
%token brack 298
%token def 299
%token gdef 300
%token sb 303
%token sp 304
%token limits 305
%token nolimits 306
%token mathstrut 309
%token vphantom 310
%token mid 311
%token parallel 312
%token cmid 313
%token cparallel 314
%token bmid 315
%token bparallel 316
%token mathord 323
%token mathop 324
%token mathbin 325
%token mathrel 326
%token mathopen 327
%token mathclose 328
%token mathpunct 329
%token overbrace 330
%token underbrace 331
%token overbracket 332
%token underbracket 333
%token overparen 334
%token underparen 335
%token halign 336
%token noalign 337
%token eqleft 338
%token eqright 339
%token eqcenter 340
%token gather 341
%token eqtop 342
%token eqbase 343
%token eqbottom 344
%token font 345
%token <real> size 347
%token rm 348
%token bf 349
%token it 350
%token overleftarrow 353
%token overrightarrow 354
%token overleftrightarrow 355
%token underleftarrow 356
%token underrightarrow 357
%token underleftrightarrow 358
%token overline 359
%token overeq 360
%token underline 361
%token undereq 362
%token sum 363
%token <num> int 364
%token iint 365
%token iiint 366
%token prod 367
%token oint 368
%token oiint 369
%token oiiint 370
%token coprod 371
%token xint 372
%token xiint 373
%token xiiint 374
%token xoint 375
%token xoiint 376
%token xoiiint 377
%token bigcap 378
%token bigcup 379
%token bigsqcup 380
%token bigvee 381
%token bigwedge 382
%token bigodot 383
%token bigotimes 384
%token bigoplus 385
%token biguplus 386
%token hfill 388
%token thinspace 391
%token medspace 392
%token thickspace 393
%token space 394
%token quad 395
%token qquad 396
%token hat 398
%token check 399
%token tilde 400
%token acute 401
%token grave 402
%token dot 403
%token ddot 404
%token dddot 405
%token bar 406
%token vec 407
%token bprime 416
%token breve 417
%token lparen 418
%token rparen 419
%token lbracket 420
%token rbracket 421
%token lbrace 422
%token rbrace 423
%token slash 424
%token langle 425
%token rangle 426
%token vert 427
%token dvert 428
%token lfloor 429
%token rfloor 430
%token lceil 431
%token rceil 432
%token diag 433
%token tdiag 434
%token lopenbracket 435
%token ropenbracket 436
%token fullstyle 437
%token scriptstyle 438
%token scriptscriptstyle 439
%token symbolstyle 440
%token scriptsymbolstyle 441
%token longleftarrow 442
%token longrightarrow 443
%token longleftrightarrow 444
%token big 445
%token bigl 446
%token bigr 447
%token bigm 448
%token Big 449
%token Bigl 450
%token Bigr 451
%token Bigm 452
%token bigg 453
%token biggl 454
%token biggr 455
%token biggm 456
%token atopwithdelims 461
%token overwithdelims 462
%token abovewithdelims 463
%token division 464
%token widehat 465
%token widetriangle 466
%token lbbracket 467
%token rbbracket 468
%token rdivision 469
%token struct 470
%token skew 471
%token vfill 472
%token textstyle 474
%token displaylines 475
%token displaystyle 476
%token eqalignno 477
%token leqalignno 478
%token H 484
%token circdot 485
%token degree 486

%type <node> lines row item argument atom spacing longarrow largeop bigatom delimiter alignitem
%type <node> prefixaccent suffixaccent wideaccent accentbase accentedatom infix opwithscripts
%type <node> scriptconstruct construct group mathpart
%type <num> startlimits limitsw leftcmd rightcmd linebreaks docstart mathpartopen groupopen

%start document

%%

document
  : docstart DOCEND               { P.finishDocument(nullptr, $1); }
  | docstart lines DOCEND         { P.finishDocument($2, $1); }
  | docstart error DOCEND         { yyerrok; yyclearin; P.popEnvironments($1); }
  ;
docstart : DOCSTART               { $$ = P.pushEnvironment(TexReader::kFreshEnvironment); } ;

mathpart
  : mathpartopen MATHCLOSE            { P.popEnvironments($1); $$ = P.emptyBox(); }
  | mathpartopen lines MATHCLOSE      { P.popEnvironments($1); $$ = P.fixMathStyle($2); }
  | mathpartopen error MATHCLOSE      { yyerrok; yyclearin; P.popEnvironments($1); $$ = P.emptyBox(); }
  ;
mathpartopen : MATHOPEN               { $$ = P.pushEnvironment(TexReader::kFreshEnvironment); } ;

group
  : groupopen RBRACE                 { P.popEnvironments($1); $$ = P.emptyBox(); }
  | groupopen lines RBRACE           { P.popEnvironments($1); $$ = P.fixMathStyle(P.makeBox($2)); NEED($$, 10); }
  | groupopen error RBRACE           { yyerrok; yyclearin; P.popEnvironments($1); $$ = P.emptyBox(); }
  | mathstyle group               { $$ = P.makeBox($2); P.setMathType($$); }
  | text group                    { $$ = P.makeBox($2); P.setMathStyle($$, EQSTYLE_TEXT); }
  | fullstyle group               { $$ = P.makeBox($2); P.setBoxStyle($$, EQSIZE_FULL); }
  | scriptstyle group             { $$ = P.makeBox($2); P.setBoxStyle($$, EQSIZE_SUB); }
  | scriptscriptstyle group       { $$ = P.makeBox($2); P.setBoxStyle($$, EQSIZE_SUBSUB); }
  | symbolstyle group             { $$ = P.makeBox($2); P.setBoxStyle($$, EQSIZE_SYMBOL); }
  | scriptsymbolstyle group       { $$ = P.makeBox($2); P.setBoxStyle($$, EQSIZE_SUBSYMBOL); }
  | noalign group                 { $$ = P.noAlign($2); }
  | eqleft group                  { $$ = P.alignLines($2, EQALIGN_LEFT, -1); }
  | eqright group                 { $$ = P.alignLines($2, EQALIGN_RIGHT, -1); }
  | eqcenter group                { $$ = P.alignLines($2, EQALIGN_CENTER, -1); }
  | gather group                  { $$ = P.alignLines($2, EQALIGN_CENTER, -1); }
  | eqtop group                   { $$ = P.alignLines($2, -1, 1); }
  | eqbase group                  { $$ = P.alignLines($2, -1, 0); }
  | eqbottom group                { $$ = P.alignLines($2, -1, 2); }
  ;
groupopen : LBRACE                   { $$ = P.pushEnvironment(TexReader::kCopyOfInnermost); } ;

lines
  : row                           { $$ = P.binding($1); }
  | linebreaks row                { $$ = P.startLines($1, P.binding($2)); NEED($$, 33); }
  | lines linebreaks row          { $$ = P.addLines($1, $2, P.binding($3)); NEED($$, 34); }
  ;
linebreaks
  : cr                            { $$ = 1; }
  | linebreaks cr                 { $$ = $1 + 1; }
  ;
row
  : item                          { $$ = P.rowOf(P.takeKern($1)); }
  | row item                      { $$ = P.appendItem($1, P.takeKern($2)); }
  ;
item
  : atom | accentedatom | bigatom | spacing | alignitem | group | mathpart
  | fontswitch                    { $$ = nullptr; }
  | kern                          { P.kern($1); $$ = nullptr; }
  | raise group                   { $$ = P.raised($2, $1); NEED($$, 316); }
  | longarrow                     { $$ = P.longArrowSymbol($1); }
  | infix | opwithscripts | scriptconstruct | construct
  ;
argument
  : group | atom | accentedatom | spacing | alignitem | construct | bigatom
  ;
fontswitch
  : FONTNAME                      { P.setEnvironmentFont(*$1); delete $1; }
  | size                          { P.setEnvironmentSize($1); }
  | rm                            { P.setEnvironmentFace(TexReader::kFacePlain); }
  | bf                            { P.setEnvironmentFace(TexReader::kFaceBold); }
  | it                            { P.setEnvironmentFace(TexReader::kFaceItalic); }
  ;

/* Atoms, spaces, operators, delimiters. */
atom
  : CHAR                          { $$ = P.withFont(P.makeChar($1)); }
  | RUN                           { $$ = P.withFont(P.makeRun(*$1)); delete $1; }
  | WCHAR                         { $$ = P.withFont(P.makeTwoByte($1)); }
  | WRUN                          { $$ = P.withFont(P.makeTwoByteRun(*$1)); delete $1; }
  | FUNC                          { $$ = P.withFont(P.makeFunction($1)); }
  | OTHERCMD                      { $$ = P.withFont(P.makeCommandWord(*$1)); delete $1; }
  | SYMBOL                        { $$ = P.withFont(P.makeSymbol($1)); }
  | mathstrut                     { $$ = P.withFont(P.makeStrut()); }
  | symbolnumber NUMBER           { $$ = P.withFont(P.makeSymbol($2)); NEED($$, 72); }
  | charcode NUMBER               { $$ = P.withFont(P.makeLatin($2)); NEED($$, 66); }
  ;
spacing
  : NEGSPACE                      { $$ = P.withFont(P.makeSpace(TexReader::kSpaceZero, 1)); }
  | SPACE0                        { $$ = P.withFont(P.makeSpace(TexReader::kSpaceZero, 1)); }
  | SPACE1                        { $$ = P.withFont(P.makeSpace(TexReader::kSpaceOnePoint, 1)); }
  | thinspace                     { $$ = P.withFont(P.makeSpace(TexReader::kSpaceEighthEm, 1)); }
  | medspace                      { $$ = P.withFont(P.makeSpace(TexReader::kSpaceQuarterEm, 1)); }
  | thickspace                    { $$ = P.withFont(P.makeSpace(TexReader::kSpaceThirdEm, 1)); }
  | space                         { $$ = P.withFont(P.makeSpace(TexReader::kSpaceCharacter, 1)); }
  | quad                          { $$ = P.withFont(P.makeSpace(TexReader::kSpaceEm, 1)); }
  | qquad                         { $$ = P.withFont(P.makeSpace(TexReader::kSpaceEm, 2)); }
  | spacekind NUMBER              { $$ = P.withFont(P.makeSpaceOfKind($2)); NEED($$, 82); }
  ;
longarrow
  : longleftarrow                 { $$ = P.makeShape(EQV_LEFTARROW, 0); }
  | longrightarrow                { $$ = P.makeShape(EQV_RIGHTARROW, 0); }
  | longleftrightarrow            { $$ = P.makeShape(EQV_LEFTRIGHTARROW, 0); }
  | longarrowshape NUMBER         { $$ = P.makeFenceShape($2); NEED($$, 317); }
  ;
largeop
  : sum                           { $$ = P.makeLargeOp(TK_sum); }
  | int                           { $$ = P.makeIntegral(EQINT_INTEGRAL, $1); }
  | iint                          { $$ = P.makeIntegral(EQINT_INTEGRAL, 2); }
  | iiint                         { $$ = P.makeIntegral(EQINT_INTEGRAL, 3); }
  | oint                          { $$ = P.makeIntegral(EQINT_OINTEGRAL, 1); }
  | oiint                         { $$ = P.makeIntegral(EQINT_OINTEGRAL, 2); }
  | oiiint                        { $$ = P.makeIntegral(EQINT_OINTEGRAL, 3); }
  | prod                          { $$ = P.makeLargeOp(TK_prod); }
  | coprod                        { $$ = P.makeLargeOp(TK_coprod); }
  | bigcap                        { $$ = P.makeLargeOp(TK_bigcap); }
  | bigcup                        { $$ = P.makeLargeOp(TK_bigcup); }
  | bigsqcup                      { $$ = P.makeLargeOp(TK_bigsqcup); }
  | bigvee                        { $$ = P.makeLargeOp(TK_bigvee); }
  | bigwedge                      { $$ = P.makeLargeOp(TK_bigwedge); }
  | bigodot                       { $$ = P.makeLargeOp(TK_bigodot); }
  | bigotimes                     { $$ = P.makeLargeOp(TK_bigotimes); }
  | bigoplus                      { $$ = P.makeLargeOp(TK_bigoplus); }
  | biguplus                      { $$ = P.makeLargeOp(TK_biguplus); }
  | xint                          { $$ = P.makeShape(EQV_INTEGRAL, 1); }
  | xiint                         { $$ = P.makeShape(EQV_INTEGRAL, 2); }
  | xiiint                        { $$ = P.makeShape(EQV_INTEGRAL, 3); }
  | xoint                         { $$ = P.makeShape(EQV_OINTEGRAL, 1); }
  | xoiint                        { $$ = P.makeShape(EQV_OINTEGRAL, 2); }
  | xoiiint                       { $$ = P.makeShape(EQV_OINTEGRAL, 3); }
  ;
bigatom
  : big atom                      { $$ = P.setCharStyle($2, TexReader::kClassOrdinary); }
  | Big atom                      { $$ = P.setCharStyle($2, TexReader::kClassOrdinary); }
  | bigg atom                     { $$ = P.setCharStyle($2, TexReader::kClassOrdinary); }
  | bigm atom                     { $$ = P.setCharStyle($2, TexReader::kClassRelation); }
  | Bigm atom                     { $$ = P.setCharStyle($2, TexReader::kClassRelation); }
  | biggm atom                    { $$ = P.setCharStyle($2, TexReader::kClassRelation); }
  ;
delimiter
  : lparen                        { $$ = P.makeShape(EQV_LPAREN, 0); }
  | rparen                        { $$ = P.makeShape(EQV_RPAREN, 0); }
  | lbracket                      { $$ = P.makeShape(EQV_LBRACKET, 0); }
  | rbracket                      { $$ = P.makeShape(EQV_RBRACKET, 0); }
  | lbbracket                     { $$ = P.makeShape(EQV_LBBRACKET, 0); }
  | rbbracket                     { $$ = P.makeShape(EQV_RBBRACKET, 0); }
  | lbrace                        { $$ = P.makeShape(EQV_LBRACE, 0); }
  | rbrace                        { $$ = P.makeShape(EQV_RBRACE, 0); }
  | langle                        { $$ = P.makeShape(EQV_LANGLE, 0); }
  | rangle                        { $$ = P.makeShape(EQV_RANGLE, 0); }
  | vert                          { $$ = P.makeShape(EQV_VLINE, 0); }
  | dvert                         { $$ = P.makeShape(EQV_VDOUBLE_LINE, 0); }
  | lfloor                        { $$ = P.makeShape(EQV_LFLOOR, 0); }
  | rfloor                        { $$ = P.makeShape(EQV_RFLOOR, 0); }
  | lceil                         { $$ = P.makeShape(EQV_LCEIL, 0); }
  | rceil                         { $$ = P.makeShape(EQV_RCEIL, 0); }
  | lopenbracket                  { $$ = P.makeShape(EQV_LOPENBRACKET, 0); }
  | ropenbracket                  { $$ = P.makeShape(EQV_ROPENBRACKET, 0); }
  | fenceshape NUMBER             { $$ = P.makeFenceShape($2); NEED($$, 135); }
  ;
alignitem
  : AMP                           { $$ = P.withFont(P.makeAlignMark()); }
  | hfill                         { $$ = P.withFont(P.makeFill()); }
  ;
startlimits
  : LIMITS0                       { $$ = TK_limits; }
  | NOLIMITS0                     { $$ = TK_nolimits; }
  ;
limitsw
  : limits                       { $$ = TK_limits; }
  | nolimits                      { $$ = TK_nolimits; }
  ;

/* Accents. */
prefixaccent
  : hat                           { $$ = P.makeAccent(EQACCENT_UPPER, 12); }
  | check                         { $$ = P.makeAccent(EQACCENT_UPPER, 11); }
  | tilde                         { $$ = P.makeAccent(EQACCENT_UPPER, 4); }
  | acute                         { $$ = P.makeAccent(EQACCENT_UPPER, 14); }
  | grave                         { $$ = P.makeAccent(EQACCENT_UPPER, 16); }
  | dot                           { $$ = P.makeAccent(EQACCENT_UPPER, 8); }
  | ddot                          { $$ = P.makeAccent(EQACCENT_UPPER, 9); }
  | dddot                         { $$ = P.makeAccent(EQACCENT_UPPER, 10); }
  | bar                           { $$ = P.makeAccent(EQACCENT_UPPER, 2); }
  | vec                           { $$ = P.makeAccent(EQACCENT_UPPER, 3); }
  | breve                         { $$ = P.makeAccent(EQACCENT_UPPER, 13); }
  | H                             { $$ = P.makeAccent(EQACCENT_UPPER, 19); }
  | circdot                       { $$ = P.makeAccent(EQACCENT_UPPER, 20); }
  | not                           { $$ = P.makeAccent(EQACCENT_THROUGH, 0); }
  | midbar                        { $$ = P.makeAccent(EQACCENT_THROUGH, 1); }
  | bprime                        { $$ = P.makeAccent(EQACCENT_LEFT, 16); }
  ;
suffixaccent
  : PRIMES                        { $$ = P.makeAccent(EQACCENT_RIGHT, $1); }
  | sptilde                       { $$ = P.makeAccent(EQACCENT_RIGHT, 4); }
  | spdot                         { $$ = P.makeAccent(EQACCENT_RIGHT, 8); }
  | spddot                        { $$ = P.makeAccent(EQACCENT_RIGHT, 9); }
  | spdddot                       { $$ = P.makeAccent(EQACCENT_RIGHT, 10); }
  | spcheck                       { $$ = P.makeAccent(EQACCENT_RIGHT, 11); }
  | sphat                         { $$ = P.makeAccent(EQACCENT_RIGHT, 12); }
  | spacute                       { $$ = P.makeAccent(EQACCENT_RIGHT, 14); }
  | spdegree                      { $$ = P.makeAccent(EQACCENT_RIGHT, 21); }
  | degree                        { $$ = P.makeAccent(EQACCENT_RIGHT, 21); }
  ;
leftcmd
  : left { $$ = TK_left; } | bleft { $$ = TK_bleft; } | cleft { $$ = TK_cleft; }
  | bigl { $$ = TK_bigl; } | Bigl { $$ = TK_Bigl; } | biggl { $$ = TK_biggl; }
  ;
rightcmd
  : right { $$ = TK_right; } | bright { $$ = TK_bright; } | cright { $$ = TK_cright; }
  | bigr { $$ = TK_bigr; } | Bigr { $$ = TK_Bigr; } | biggr { $$ = TK_biggr; }
  ;
wideaccent
  : widehat                       { $$ = P.makeWideSymbol(TexReader::kWideHatRow); }
  | widetriangle                  { $$ = P.makeWideSymbol(TexReader::kWideTriangleRow); }
  ;
accentbase : group | atom ;
accentedatom
  : accentbase suffixaccent       { $$ = P.withFont(P.suffixAccent($1, $2)); NEED($$, 182); }
  | prefixaccent accentbase       { $$ = P.withFont(P.prefixAccent($1, $2)); NEED($$, 183); }
  ;

/* Infix commands: their operands come from the row around them. */
infix
  : mid                           { $$ = P.withFont(P.makeInfixMid(EQV_VLINE, 3)); }
  | bmid                          { $$ = P.withFont(P.makeInfixMid(EQV_VLINE, 3)); }
  | parallel                      { $$ = P.withFont(P.makeInfixMid(EQV_VDOUBLE_LINE, 3)); }
  | bparallel                     { $$ = P.withFont(P.makeInfixMid(EQV_VDOUBLE_LINE, 1)); }
  | cmid                          { $$ = P.withFont(P.makeInfixMid(EQV_VLINE, 2)); }
  | cparallel                     { $$ = P.withFont(P.makeInfixMid(EQV_VDOUBLE_LINE, 2)); }
  | slash                         { $$ = P.withFont(P.makeInfix(EQTEMP_SLASH_FRACTION)); }
  | diag                          { $$ = P.withFont(P.makeInfix(EQTEMP_DIAGONAL_FRACTION)); }
  | tdiag                         { $$ = P.withFont(P.makeInfix(EQTEMP_SCRIPT_DIAGONAL_FRACTION)); }
  | over                          { $$ = P.withFont(P.makeInfix(EQTEMP_VERTICAL_FRACTION)); }
  | dover                         { $$ = P.withFont(P.makeInfix(EQTEMP_VERTICAL_FRACTION)); }
  | above NUMBER                  { $$ = P.withFont(P.makeInfix(EQTEMP_VERTICAL_FRACTION)); }
  | tover                         { $$ = P.withFont(P.makeInfix(EQTEMP_SCRIPT_VERTICAL_FRACTION)); }
  | atop                          { $$ = P.withFont(P.makeInfix(EQTEMP_BUILDREL)); }
  | brace                         { $$ = P.withFont(P.makeInfixFence(EQV_LBRACE, EQV_RBRACE)); }
  | choose                        { $$ = P.withFont(P.makeInfixFence(EQV_LBRACE, EQV_RBRACE)); }
  | brack                         { $$ = P.withFont(P.makeInfixFence(EQV_LBRACE, EQV_RBRACE)); }
  ;

/* Large operators take the rest of their row as their body. */
opwithscripts
  : largeop                                         { $$ = P.withFont(P.operatorTemplate($1, 0, nullptr, nullptr)); NEED($$, 201); }
  | largeop sb argument                             { $$ = P.withFont(P.operatorTemplate($1, TK_nolimits, $3, nullptr)); NEED($$, 202); }
  | largeop sb argument sp argument                 { $$ = P.withFont(P.operatorTemplate($1, TK_nolimits, $3, $5)); NEED($$, 203); }
  | largeop sp argument sb argument                 { $$ = P.withFont(P.operatorTemplate($1, TK_nolimits, $5, $3)); NEED($$, 204); }
  | largeop limitsw sb argument                      { $$ = P.withFont(P.operatorTemplate($1, $2, $4, nullptr)); NEED($$, 205); }
  | largeop limitsw sb argument sp argument          { $$ = P.withFont(P.operatorTemplate($1, $2, $4, $6)); NEED($$, 206); }
  | largeop limitsw sp argument sb argument          { $$ = P.withFont(P.operatorTemplate($1, $2, $6, $4)); NEED($$, 207); }
  ;

scriptconstruct
  : argument atopwithdelims delimiter delimiter argument          { $$ = P.withFont(P.delimitedFraction($1, $5, $3, $4, true)); NEED($$, 208); }
  | argument overwithdelims delimiter delimiter argument          { $$ = P.withFont(P.delimitedFraction($1, $5, $3, $4, false)); NEED($$, 209); }
  | argument abovewithdelims delimiter delimiter NUMBER argument  { $$ = P.withFont(P.delimitedFraction($1, $6, $3, $4, false)); NEED($$, 210); }
  | SUB0 argument sp argument                       { $$ = P.withFont(P.scripts(nullptr, 0, $2, $4)); NEED($$, 211); }
  | SUP0 argument sb argument                       { $$ = P.withFont(P.scripts(nullptr, 0, $4, $2)); NEED($$, 212); }
  | SUB0 argument                                   { $$ = P.withFont(P.scripts(nullptr, 0, $2, nullptr)); NEED($$, 213); }
  | SUP0 argument                                   { $$ = P.withFont(P.scripts(nullptr, 0, nullptr, $2)); NEED($$, 214); }
  | startlimits sb argument sp argument             { $$ = P.withFont(P.scripts(nullptr, 0, $3, $5)); NEED($$, 215); }
  | startlimits sp argument sb argument             { $$ = P.withFont(P.scripts(nullptr, 0, $5, $3)); NEED($$, 216); }
  | startlimits sb argument                         { $$ = P.withFont(P.scripts(nullptr, 0, $3, nullptr)); NEED($$, 217); }
  | startlimits sp argument                         { $$ = P.withFont(P.scripts(nullptr, 0, nullptr, $3)); NEED($$, 218); }
  | operatorname argument sb argument sp argument   { $$ = P.withFont(P.operatorName($2, $4, $6)); NEED($$, 219); }
  | operatorname argument sp argument sb argument   { $$ = P.withFont(P.operatorName($2, $6, $4)); NEED($$, 220); }
  | operatorname argument sp argument               { $$ = P.withFont(P.operatorName($2, nullptr, $4)); NEED($$, 221); }
  | operatorname argument sb argument               { $$ = P.withFont(P.operatorName($2, $4, nullptr)); NEED($$, 222); }
  | operatornamewithlimits argument sp argument sb argument { $$ = P.withFont(P.limitScripts($2, $6, $4)); NEED($$, 223); }
  | operatornamewithlimits argument sb argument sp argument { $$ = P.withFont(P.limitScripts($2, $4, $6)); NEED($$, 224); }
  | operatornamewithlimits argument sp argument     { $$ = P.withFont(P.limitScripts($2, nullptr, $4)); NEED($$, 225); }
  | operatornamewithlimits argument sb argument     { $$ = P.withFont(P.limitScripts($2, $4, nullptr)); NEED($$, 226); }
  | argument sp argument sb argument                { $$ = P.withFont(P.scripts($1, 0, $5, $3)); NEED($$, 227); }
  | argument sb argument sp argument                { $$ = P.withFont(P.scripts($1, 0, $3, $5)); NEED($$, 228); }
  | argument sb argument                            { $$ = P.withFont(P.scripts($1, 0, $3, nullptr)); NEED($$, 229); }
  | argument sp argument                            { $$ = P.withFont(P.scripts($1, 0, nullptr, $3)); NEED($$, 230); }
  | argument limitsw sb argument sp argument         { $$ = P.withFont(P.scripts($1, $2, $4, $6)); NEED($$, 231); }
  | argument limitsw sp argument sb argument         { $$ = P.withFont(P.scripts($1, $2, $6, $4)); NEED($$, 232); }
  | argument limitsw sb argument                     { $$ = P.withFont(P.scripts($1, $2, $4, nullptr)); NEED($$, 233); }
  | argument limitsw sp argument                     { $$ = P.withFont(P.scripts($1, $2, nullptr, $4)); NEED($$, 234); }
  | division argument                               { $$ = P.withFont(P.division(EQTEMP_DIVISION, $2, nullptr)); NEED($$, 235); }
  | division argument sp argument                   { $$ = P.withFont(P.division(EQTEMP_DIVISION_QUOTIENT, $2, $4)); NEED($$, 236); }
  | division argument limitsw sp argument            { $$ = P.withFont(P.division(EQTEMP_DIVISION_QUOTIENT, $2, $5)); NEED($$, 237); }
  | rdivision argument                              { $$ = P.withFont(P.division(EQTEMP_RDIVISION, $2, nullptr)); NEED($$, 238); }
  | rdivision argument sb argument                  { $$ = P.withFont(P.division(EQTEMP_RDIVISION_QUOTIENT, $2, $4)); NEED($$, 239); }
  | rdivision argument limitsw sb argument           { $$ = P.withFont(P.division(EQTEMP_RDIVISION_QUOTIENT, $2, $5)); NEED($$, 240); }
  | mathord argument                                { $$ = P.setCharStyle(P.makeBox($2), TexReader::kClassOrdinary); NEED($$, 241); }
  | mathop argument                                 { $$ = P.setCharStyle(P.makeBox($2), TexReader::kClassOperator); NEED($$, 242); }
  | mathbin argument                                { $$ = P.setCharStyle(P.makeBox($2), TexReader::kClassBinary); NEED($$, 243); }
  | mathrel argument                                { $$ = P.setCharStyle(P.makeBox($2), TexReader::kClassRelation); NEED($$, 244); }
  | mathopen argument                               { $$ = P.setCharStyle(P.makeBox($2), TexReader::kClassOpen); NEED($$, 245); }
  | mathclose argument                              { $$ = P.setCharStyle(P.makeBox($2), TexReader::kClassClose); NEED($$, 246); }
  | mathpunct argument                              { $$ = P.setCharStyle(P.makeBox($2), TexReader::kClassPunctuation); NEED($$, 247); }
  | mathop argument limitsw sp argument              { $$ = P.withFont(P.mathOperator($2, $3, nullptr, $5)); NEED($$, 248); }
  | mathop argument limitsw sb argument              { $$ = P.withFont(P.mathOperator($2, $3, $5, nullptr)); NEED($$, 249); }
  | mathop argument limitsw sb argument sp argument  { $$ = P.withFont(P.mathOperator($2, $3, $5, $7)); NEED($$, 250); }
  | mathop argument limitsw sp argument sb argument  { $$ = P.withFont(P.mathOperator($2, $3, $7, $5)); NEED($$, 251); }
  | mathop argument sp argument                     { $$ = P.withFont(P.mathOperator($2, TK_nolimits, nullptr, $4)); NEED($$, 252); }
  | mathop argument sb argument                     { $$ = P.withFont(P.mathOperator($2, TK_nolimits, $4, nullptr)); NEED($$, 253); }
  | mathop argument sb argument sp argument         { $$ = P.withFont(P.mathOperator($2, TK_nolimits, $4, $6)); NEED($$, 254); }
  | mathop argument sp argument sb argument         { $$ = P.withFont(P.mathOperator($2, TK_nolimits, $6, $4)); NEED($$, 255); }
  | longarrow sp argument sb argument               { $$ = P.withFont(P.longArrow($1, $5, $3)); NEED($$, 256); }
  | longarrow sb argument sp argument               { $$ = P.withFont(P.longArrow($1, $3, $5)); NEED($$, 257); }
  | longarrow sp argument                           { $$ = P.withFont(P.longArrow($1, nullptr, $3)); NEED($$, 258); }
  | longarrow sb argument                           { $$ = P.withFont(P.longArrow($1, $3, nullptr)); NEED($$, 259); }
  | longarrow limitsw sp argument sb argument        { $$ = P.withFont(P.longArrow($1, $6, $4)); NEED($$, 260); }
  | longarrow limitsw sb argument sp argument        { $$ = P.withFont(P.longArrow($1, $4, $6)); NEED($$, 261); }
  | longarrow limitsw sp argument                    { $$ = P.withFont(P.longArrow($1, nullptr, $4)); NEED($$, 262); }
  | longarrow limitsw sb argument                    { $$ = P.withFont(P.longArrow($1, $4, nullptr)); NEED($$, 263); }
  | overbrace argument                              { $$ = P.withFont(P.horizontalBrace(EQTEMP_OVER, EQV_OVERBRACE, $2, nullptr)); NEED($$, 264); }
  | overbrace argument sp argument                  { $$ = P.withFont(P.horizontalBrace(EQTEMP_UPPER_HORIZONTAL, EQV_OVERBRACE, $2, $4)); NEED($$, 265); }
  | underbrace argument                             { $$ = P.withFont(P.horizontalBrace(EQTEMP_UNDER, EQV_UNDERBRACE, $2, nullptr)); NEED($$, 266); }
  | underbrace argument sb argument                 { $$ = P.withFont(P.horizontalBrace(EQTEMP_LOWER_HORIZONTAL, EQV_UNDERBRACE, $2, $4)); NEED($$, 267); }
  | wideaccent argument                             { $$ = P.withFont(P.wideAccent($1, $2)); NEED($$, 268); }
  ;

construct
  : binom argument argument                         { $$ = P.withFont(P.binomial($2, $3)); NEED($$, 269); }
  | tbinom argument argument                        { $$ = P.withFont(P.binomial($2, $3)); NEED($$, 270); }
  | dbinom argument argument                        { $$ = P.withFont(P.binomial($2, $3)); NEED($$, 271); }
  | sqrt argument                                   { $$ = P.withFont(P.root(EQTEMP_SQRT, $2, nullptr, 0)); NEED($$, 272); }
  | root row of argument                            { $$ = P.withFont(P.root(EQTEMP_ROOT_OF, $4, P.binding($2), 0)); NEED($$, 273); }
  | csqrt argument                                  { $$ = P.withFont(P.root(EQTEMP_SQRT, $2, nullptr, 1)); NEED($$, 274); }
  | croot row of argument                           { $$ = P.withFont(P.root(EQTEMP_ROOT_OF, $4, P.binding($2), 1)); NEED($$, 275); }
  | leftcmd delimiter argument rightcmd delimiter   { $$ = P.withFont(P.fence($1, $4, $2, $3, $5)); NEED($$, 276); }
  | leftcmd dot argument rightcmd delimiter         { $$ = P.withFont(P.fence($1, $4, nullptr, $3, $5)); NEED($$, 277); }
  | leftcmd delimiter argument rightcmd dot         { $$ = P.withFont(P.fence($1, $4, $2, $3, nullptr)); NEED($$, 278); }
  | cases group                                     { $$ = P.withFont(P.cases($2)); NEED($$, 279); }
  | frac argument argument                          { $$ = P.withFont(P.fraction(EQTEMP_VERTICAL_FRACTION, $2, $3)); NEED($$, 280); }
  | thickfrac argument argument                     { $$ = P.withFont(P.fraction(EQTEMP_VERTICAL_FRACTION, $2, $3)); NEED($$, 281); }
  | dfrac argument argument                         { $$ = P.withFont(P.fraction(EQTEMP_VERTICAL_FRACTION, $2, $3)); NEED($$, 282); }
  | tfrac argument argument                         { $$ = P.withFont(P.fraction(EQTEMP_SCRIPT_VERTICAL_FRACTION, $2, $3)); NEED($$, 283); }
  | overleftarrow argument                          { $$ = P.withFont(P.decoration(EQTEMP_OVERARROW, EQV_LEFTARROW, 0, $2)); NEED($$, 284); }
  | overrightarrow argument                         { $$ = P.withFont(P.decoration(EQTEMP_OVERARROW, EQV_RIGHTARROW, 0, $2)); NEED($$, 285); }
  | overleftrightarrow argument                     { $$ = P.withFont(P.decoration(EQTEMP_OVERARROW, EQV_LEFTRIGHTARROW, 0, $2)); NEED($$, 286); }
  | underleftarrow argument                         { $$ = P.withFont(P.decoration(EQTEMP_UNDERARROW, EQV_LEFTARROW, 0, $2)); NEED($$, 287); }
  | underrightarrow argument                        { $$ = P.withFont(P.decoration(EQTEMP_UNDERARROW, EQV_RIGHTARROW, 0, $2)); NEED($$, 288); }
  | underleftrightarrow argument                    { $$ = P.withFont(P.decoration(EQTEMP_UNDERARROW, EQV_LEFTRIGHTARROW, 0, $2)); NEED($$, 289); }
  | overline argument                               { $$ = P.withFont(P.decoration(EQTEMP_OVER, EQV_HLINE, 0, $2)); NEED($$, 290); }
  | overeq argument                                 { $$ = P.withFont(P.decoration(EQTEMP_OVER, EQV_HDOUBLE_LINE, 0, $2)); NEED($$, 291); }
  | underline argument                              { $$ = P.withFont(P.decoration(EQTEMP_UNDER, EQV_HLINE, 0, $2)); NEED($$, 292); }
  | undereq argument                                { $$ = P.withFont(P.decoration(EQTEMP_UNDER, EQV_HDOUBLE_LINE, 0, $2)); NEED($$, 293); }
  | overbracket argument                            { $$ = P.withFont(P.decoration(EQTEMP_OVER, EQV_OVERBRACKET, TexReader::kOverBracketRow, $2)); NEED($$, 294); }
  | underbracket argument                           { $$ = P.withFont(P.decoration(EQTEMP_UNDER, EQV_UNDERBRACKET, TexReader::kUnderBracketRow, $2)); NEED($$, 295); }
  | overparen argument                              { $$ = P.withFont(P.decoration(EQTEMP_OVER, EQV_OVERPAREN, TexReader::kOverParenRow, $2)); NEED($$, 296); }
  | underparen argument                             { $$ = P.withFont(P.decoration(EQTEMP_UNDER, EQV_UNDERPAREN, TexReader::kUnderParenRow, $2)); NEED($$, 297); }
  | buildrel argument over argument                 { $$ = P.withFont(P.buildRelation($2, $4)); NEED($$, 298); }
  | vphantom argument                               { $$ = P.withFont(P.phantom(EQ_VPHANTOM, $2)); NEED($$, 299); }
  | matrix group                                    { $$ = P.withFont(P.matrix($2, true)); NEED($$, 300); }
  | pmatrix group                                   { $$ = P.withFont(P.parenMatrix($2)); NEED($$, 301); }
  | bordermatrix group                              { $$ = P.withFont(P.matrix($2, false)); NEED($$, 302); }
  | accentbox prefixaccent group                   { $$ = P.withFont(P.accentTemplate($2, $3)); NEED($$, 308); }
  | accentbox group suffixaccent                   { $$ = P.withFont(P.accentTemplate($3, $2)); NEED($$, 309); }
  | hphantom argument                               { $$ = P.withFont(P.phantom(EQ_HPHANTOM, $2)); NEED($$, 303); }
  | negatebox NUMBER argument                       { $$ = P.withFont(P.boxTemplate(EQTEMP_NEGATE, $2, $3)); NEED($$, 304); }
  | framedbox NUMBER argument                       { $$ = P.withFont(P.boxTemplate(EQTEMP_BOX, $2, $3)); NEED($$, 305); }
  | fullslot argument                               { $$ = P.withFont(P.boxTemplate(EQTEMP_SLOT_FULL, 0, $2)); NEED($$, 306); }
  | symbolslot argument                             { $$ = P.withFont(P.boxTemplate(EQTEMP_SLOT_SYMBOL, 0, $2)); NEED($$, 307); }
  | overtilde argument                              { $$ = P.withFont(P.decoration(EQTEMP_OVER, EQV_OVERTILDE, TexReader::kOverTildeRow, $2)); NEED($$, 310); }
  | overhat argument                                { $$ = P.withFont(P.decoration(EQTEMP_OVER, EQV_OVERHAT, TexReader::kOverHatRow, $2)); NEED($$, 311); }
  | overshape NUMBER argument                       { $$ = P.withFont(P.numberedDecoration(EQTEMP_OVER, $2, $3)); NEED($$, 312); }
  | undershape NUMBER argument                      { $$ = P.withFont(P.numberedDecoration(EQTEMP_UNDER, $2, $3)); NEED($$, 313); }
  | overarrowshape NUMBER argument                  { $$ = P.withFont(P.numberedDecoration(EQTEMP_OVERARROW, $2, $3)); NEED($$, 314); }
  | underarrowshape NUMBER argument                 { $$ = P.withFont(P.numberedDecoration(EQTEMP_UNDERARROW, $2, $3)); NEED($$, 315); }
  ;

%%
