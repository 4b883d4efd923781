#pragma once

#include <QString>
#include <exception>
#include <string>

namespace pel {

// A run-time error as the program's handlers see it: a number and a description.
// Routines that "raise the error to the caller" throw it; handlers catch it (or any
// std::exception) and show it in the unexpected-error box.
class VbError : public std::exception {
public:
    VbError(long number, QString description)
        : m_number(number),
          m_description(std::move(description)),
          m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toStdString()) {}

    long number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    long m_number;
    QString m_description;
    std::string m_what;
};

// Error numbers the program's handlers tell apart.
namespace vberr {
constexpr long Overflow = 6;
constexpr long DivisionByZero = 11;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long InvalidProcedureCall = 5;
constexpr long FileNotFound = 53;
constexpr long InputPastEndOfFile = 62;
constexpr long ObjectNotSet = 91;
constexpr long InvalidUseOfNull = 94;
}  // namespace vberr

}  // namespace pel
