/*
 * Gives the user-facing sentence for each error code that the command layer returns, including 0
 * for success. Mci::mciGetErrorString() hands these sentences to callers, and the messages name
 * what to do next where the code suggests one, such as using an alias, "shareable" or "notify".
 */
#include "MciError.h"

namespace orvana::mci {

// Every known code has its own sentence; the switch has no default, so any code it lacks falls
// through to the generic text below.
std::string errorText(unsigned code)
{
    switch (code) {
    case NoError:
        return "The command was carried out.";
    case ErrInvalidDeviceId:
        return "The device is not open.";
    case ErrUnrecognizedKeyword:
        return "The command holds a word the device does not know.";
    case ErrUnrecognizedCommand:
        return "The device does not know this command.";
    case ErrHardware:
        return "The CD drive reported a fault. Check the drive and the disc.";
    case ErrInvalidDeviceName:
        return "No device is open under that name or alias.";
    case ErrDeviceOpen:
        return "A device is already open under that name. Use an alias.";
    case ErrCannotLoadDriver:
        return "The CD drive or disc image cannot be opened. Check that it exists and can be "
               "read.";
    case ErrMissingCommandString:
        return "The command is empty.";
    case ErrParamOverflow:
        return "The reply is longer than the space given for it.";
    case ErrMissingStringArgument:
        return "A name is missing after a word of the command.";
    case ErrBadInteger:
        return "A number in the command is not a whole number.";
    case ErrMissingParameter:
        return "The command lacks a part it needs.";
    case ErrUnsupportedFunction:
        return "The device cannot do this.";
    case ErrFileNotFound:
        return "The disc image file cannot be found.";
    case ErrDeviceNotReady:
        // ErrDeviceNotReady covers both an empty drive and an open door, since the device does not
        // tell them apart in this message.
        return "The CD drive is not ready: there is no disc in it, or its door is open.";
    case ErrInternal:
        return "The device failed inside. Close it and open it again.";
    case ErrCannotUseAll:
        return "\"all\" can only be used to close every device.";
    case ErrOutOfRange:
        return "The position or number is outside the disc.";
    case ErrFlagsNotCompatible:
        return "The command holds words that cannot go together.";
    case ErrDuplicateAlias:
        return "That alias is already in use. Choose another.";
    case ErrBadConstant:
        return "A value in the command is not one the device knows.";
    case ErrMustUseShareable:
        return "The device is already open. Open it as \"shareable\" to use it twice.";
    case ErrMissingDeviceName:
        return "The command names no device.";
    case ErrBadTimeFormat:
        return "The device does not know that time format.";
    case ErrNoClosingQuote:
        return "A quoted name in the command has no closing quote.";
    case ErrDuplicateFlags:
        return "The command holds the same word twice.";
    case ErrExtraCharacters:
        return "The command has more than the device can read.";
    case ErrDeviceNotInstalled:
        return "There is no device of that kind.";
    case ErrNoCdDrive:
        return "There is no CD drive on this computer.";
    case ErrWaitForPlay:
        // Returned because every command completes before mciSendString() returns, so waiting on a
        // play would block the caller until the music ended.
        return "The device cannot wait for a play to end; use \"notify\" instead of \"wait\".";
    }
    // An unknown code still gets a readable reply, with the number itself included, so 9999 gives
    // "Unknown error code 9999.".
    return "Unknown error code " + std::to_string(code) + ".";
}

} // namespace orvana::mci
