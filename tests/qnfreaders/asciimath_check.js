// Parses every AsciiMath text of a JSON array with the AsciiMath input of
// MathJax and prints one line per text that fails: its index, a tab and the
// reason (an exception, or an merror element in the MathML made of it).
// With "mathml" as a third argument it prints every text's MathML instead:
// its index, a tab and the MathML on one line.
// Usage: node asciimath_check.js <node_modules folder> <texts.json> [mathml]
'use strict';
const fs = require('fs');
const path = require('path');
const root = path.join(process.argv[2], 'mathjax-full', 'js');
const {mathjax} = require(path.join(root, 'mathjax.js'));
const {AsciiMath} = require(path.join(root, 'input', 'asciimath.js'));
const {liteAdaptor} = require(path.join(root, 'adaptors', 'liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'handlers', 'html.js'));
const {STATE} = require(path.join(root, 'core', 'MathItem.js'));
const {SerializedMmlVisitor} = require(path.join(root, 'core', 'MmlTree', 'SerializedMmlVisitor.js'));

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const doc = mathjax.document('', {InputJax: new AsciiMath({})});
const visitor = new SerializedMmlVisitor();
const texts = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
texts.forEach((text, i) => {
  try {
    const tree = doc.convert(text, {display: false, end: STATE.CONVERT});
    const mml = visitor.visitTree(tree);
    if (process.argv[4] === 'mathml') process.stdout.write(i + '\t' + mml.replace(/\s+/g, ' ') + '\n');
    else if (mml.includes('<merror')) process.stdout.write(i + '\tmerror: ' + mml.replace(/\s+/g, ' ') + '\n');
  } catch (e) {
    process.stdout.write(i + '\t' + String(e.message).replace(/\s+/g, ' ') + '\n');
  }
});
process.stdout.write('done\t' + texts.length + '\n');
