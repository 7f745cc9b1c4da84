// Prints, for every LaTeX command of a JSON array, the characters and the
// token elements of the MathML that KaTeX makes of it alone: one line per
// command, "index<TAB>characters<TAB>element names", or "index<TAB>!" when
// KaTeX refuses the command.
// Usage: node katex_symbols.js <katex module folder> <commands.json>
'use strict';
const fs = require('fs');
const katex = require(process.argv[2]);
const commands = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

const entities = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
function decode(text) {
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);/g, (all, body) => {
    if (body[0] === '#')
      return String.fromCodePoint(body[1] === 'x' ? parseInt(body.slice(2), 16) : parseInt(body.slice(1), 10));
    return entities[body] !== undefined ? entities[body] : all;
  });
}

const kDoubleStruckCapitalsOutside = { C: 0x2102, H: 0x210d, N: 0x2115, P: 0x2119, Q: 0x211a, R: 0x211d, Z: 0x2124 };
function doubleStruck(text) {
  return Array.from(text)
    .map((c) => {
      if (c >= 'a' && c <= 'z') return String.fromCodePoint(0x1d552 + c.charCodeAt(0) - 97);
      if (kDoubleStruckCapitalsOutside[c]) return String.fromCodePoint(kDoubleStruckCapitalsOutside[c]);
      if (c >= 'A' && c <= 'Z') return String.fromCodePoint(0x1d538 + c.charCodeAt(0) - 65);
      return c;
    })
    .join('');
}

commands.forEach((command, i) => {
  let mathml;
  try {
    mathml = katex.renderToString(command, { output: 'mathml', throwOnError: true, strict: 'ignore' });
  } catch (e) {
    process.stdout.write(i + '\t!\n');
    return;
  }
  const body = mathml.replace(/<annotation[\s\S]*$/, '');
  const names = [];
  let chars = '';
  const token = /<(mi|mo|mn|mtext)\b([^>]*)>([^<]*)<\/\1>/g;
  let m;
  while ((m = token.exec(body)) !== null) {
    names.push(m[1]);
    const text = decode(m[3]);
    // A Latin letter with mathvariant="double-struck" is the character of
    // Unicode's double-struck alphabet.
    chars += /mathvariant="double-struck"/.test(m[2]) ? doubleStruck(text) : text;
  }
  const hex = Array.from(chars).map((c) => c.codePointAt(0).toString(16).toUpperCase()).join(' ');
  process.stdout.write(i + '\t' + hex + '\t' + names.join(' ') + '\n');
});
process.stdout.write('done\t' + commands.length + '\n');
