// Reads a JSON array of MathML documents with MathJax's MathML input and
// prints, for each, its index, a tab and the identifiers MathJax made of it,
// one line: each <mi> and <mn> as text:variant:class, blank-separated, where variant is
// the mathvariant MathJax draws it in (a single letter is italic unless it
// says otherwise, several letters are upright) and class its TeX class (OP for
// a name MathJax spaces as a function's, ORD for a variable).  A document
// MathJax refuses gives its index, a tab, "!", a tab and the message.
// Usage: node mathjax_identifiers.js <node_modules folder> <documents.json>
'use strict';
const fs = require('fs');
const path = require('path');
const modules = process.argv[2];
const documents = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

const root = path.join(modules, 'mathjax-full', 'js');
const {mathjax} = require(path.join(root, 'mathjax.js'));
const {MathML} = require(path.join(root, 'input', 'mathml.js'));
const {liteAdaptor} = require(path.join(root, 'adaptors', 'liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'handlers', 'html.js'));
const {STATE} = require(path.join(root, 'core', 'MathItem.js'));
const {TEXCLASSNAMES} = require(path.join(root, 'core', 'MmlTree', 'MmlNode.js'));

RegisterHTMLHandler(liteAdaptor());
const doc = mathjax.document('', {InputJax: new MathML()});

documents.forEach((mathml, i) => {
  try {
    const tree = doc.convert(mathml, {display: true, end: STATE.CONVERT});
    // The classes an output jax gives before it lays the formula out.
    tree.setTeXclass(null);
    const identifiers = [];
    tree.walkTree((node) => {
      if (node.isKind('mi') || node.isKind('mn'))
        identifiers.push(node.getText() + ':' + node.attributes.get('mathvariant') + ':' + TEXCLASSNAMES[node.texClass]);
    });
    process.stdout.write(i + '\t' + identifiers.join(' ') + '\n');
  } catch (e) {
    process.stdout.write(i + '\t!\t' + String(e.message).replace(/\s+/g, ' ') + '\n');
  }
});
process.stdout.write('done\t' + documents.length + '\n');
