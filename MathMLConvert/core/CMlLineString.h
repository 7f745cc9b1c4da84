#pragma once

#include <string>

// Builds line-structured text (QNF blocks, LaTeX output) one line at a time.
class CMlLineString {
public:
    explicit CMlLineString(const std::string& newLine) : m_strNewLine(newLine) {}
    virtual ~CMlLineString() = default;

    void AddLine(const std::string& line) {
        m_strLines += line;
        m_strLines += m_strNewLine;
    }
    // name(argument) as one line: the form of a QNF item with arguments.
    void AddItemLine(const std::string& name, const std::string& argument) {
        m_strLines += name;
        m_strLines += '(';
        m_strLines += argument;
        m_strLines += ')';
        m_strLines += m_strNewLine;
    }
    std::string GetString() const { return m_strLines; }

    std::string m_strNewLine;
    std::string m_strLines;
};
