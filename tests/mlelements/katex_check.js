// Parses every formula of a JSON array with KaTeX and prints one line per
// formula that fails: its index, a tab and KaTeX's message.
// Usage: node katex_check.js <katex module folder> <formulas.json>
//
// LaTeX commands that KaTeX does not implement are first replaced by a
// stand-in that KaTeX knows, so that the rest of the formula is still
// checked.  This list is the whole set of such commands the writers use.
'use strict';
const fs = require('fs');
const katex = require(process.argv[2]);
const formulas = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

const unknownToKatex = [
  // plain TeX raising, lowering and boxes
  [/\\(raise|lower)-?[0-9.]+ex\\hbox/g, '\\hbox'],
  // the stacked right and left arrows built from a \vtop alignment
  [/\{\\leavevmode\\vtop\{\\baselineskip0ex \\lineskip\.01ex \\ialign\{#\\crcr\{[^{}]*\}\\crcr\{[^{}]*\}\\crcr\}\}\}/g,
    '\\rightleftarrows'],
  [/\\boldmath\b/g, ''],
  [/\\hfill\b/g, '\\quad'],
  [/\\slash\b/g, '/'],
  [/\\doubleprime\b/g, '\\prime\\prime'],
  [/\\tripleprime\b/g, '\\prime\\prime\\prime'],
  [/\\(lcircleleftint|rcirclerightint|ointclockwise|ointctrclockwise)\b/g, '\\oint'],
  // the position argument of an array
  [/\\begin\{array\}\[[tb]\]/g, '\\begin{array}'],
];

const macros = { '\\mbox': '\\text{#1}' };

formulas.forEach((tex, i) => {
  let text = tex;
  for (const [pattern, replacement] of unknownToKatex) text = text.replace(pattern, replacement);
  try {
    katex.renderToString(text, { throwOnError: true, displayMode: true, strict: 'ignore', trust: false,
                                 macros: Object.assign({}, macros) });
  } catch (e) {
    process.stdout.write(i + '\t' + String(e.message).replace(/\s+/g, ' ') + '\n');
  }
});
process.stdout.write('done\t' + formulas.length + '\n');
