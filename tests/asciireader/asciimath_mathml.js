// Turns every AsciiMath text of a JSON array into MathML with the AsciiMath
// input of MathJax and prints one line per text: its index, a tab and the
// MathML on one line (or "ERROR" and the reason).
// Usage: node asciimath_mathml.js <node_modules folder> <texts.json>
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
    process.stdout.write(i + '\t' + visitor.visitTree(tree).replace(/\s+/g, ' ') + '\n');
  } catch (e) {
    process.stdout.write(i + '\tERROR ' + String(e.message).replace(/\s+/g, ' ') + '\n');
  }
});
process.stdout.write('done\t' + texts.length + '\n');
