#pragma once

#include <string>

namespace orvana::mci {

/// The error codes the command-string layer returns: 0 for success, the others numbered as
/// the multimedia command interface has always numbered them, so code written against it
/// reads them the same way. Plain C++, shared with the parser's fuzz target.
enum Error : unsigned {
    NoError = 0,
    ErrInvalidDeviceId = 257,
    ErrUnrecognizedKeyword = 259,
    ErrUnrecognizedCommand = 261,
    ErrHardware = 262,
    ErrInvalidDeviceName = 263,
    ErrDeviceOpen = 265,
    ErrCannotLoadDriver = 266,
    ErrMissingCommandString = 267,
    ErrParamOverflow = 268,
    ErrMissingStringArgument = 269,
    ErrBadInteger = 270,
    ErrMissingParameter = 273,
    ErrUnsupportedFunction = 274,
    ErrFileNotFound = 275,
    ErrDeviceNotReady = 276,
    ErrInternal = 277,
    ErrCannotUseAll = 279,
    ErrOutOfRange = 282,
    ErrFlagsNotCompatible = 284,
    ErrDuplicateAlias = 289,
    ErrBadConstant = 290,
    ErrMustUseShareable = 291,
    ErrMissingDeviceName = 292,
    ErrBadTimeFormat = 293,
    ErrNoClosingQuote = 294,
    ErrDuplicateFlags = 295,
    ErrExtraCharacters = 305,
    ErrDeviceNotInstalled = 306,
    // The CD audio device's own codes.
    ErrNoCdDrive = 512,
    ErrWaitForPlay = 513,
};

/// The text for @p code, as the user reads it in a message box. Every code above has its own
/// text; any other number gets a text that says it is unknown.
std::string errorText(unsigned code);

} // namespace orvana::mci
