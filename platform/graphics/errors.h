// The platform's exceptions and their German texts, in one place. Codecs and file helpers return
// failures as values; the picture classes turn them into these exceptions.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

namespace graphics {

// The texts of the platform's messages, exactly as it shows them. "%s" marks where a name goes.
namespace texts {
inline constexpr std::string_view kCannotChangePicture =
    "Ein Bild kann nur geändert werden, wenn es ein Bitmap enthält";
inline constexpr std::string_view kInvalidBitmap = "Bitmap ist ungültig";
inline constexpr std::string_view kInvalidMetafile = "Metadatei ist ungültig";
inline constexpr std::string_view kUnknownExtension = "Unbekannte Bilddateierweiterung (.%s)";
inline constexpr std::string_view kCannotOpenFile = "Datei %s kann nicht geöffnet werden";
inline constexpr std::string_view kCannotCreateFile = "Datei %s kann nicht erstellt werden";
inline constexpr std::string_view kClipboardNoIcons = "Zwischenablage unterstützt keine Symbole";
inline constexpr std::string_view kDivisionByZero = "Division durch Null";
inline constexpr std::string_view kIntegerOverflow = "Integer-Überlauf";
inline constexpr std::string_view kNotAnInteger = "'%s' ist kein gültiger Integerwert";
inline constexpr std::string_view kOutOfMemory = "Nicht genügend Speicher";
inline constexpr std::string_view kCannotAssign = "%s kann nicht zu %s zugewiesen werden";
}  // namespace texts

// Replaces each "%s" in the pattern, in order, with the next argument.
[[nodiscard]] std::string FormatText(std::string_view pattern,
                                     std::initializer_list<std::string_view> args);

// The common base: every platform exception carries its message.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  [[nodiscard]] const std::string& Message() const { return message_; }
  [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A picture that holds no bitmap was asked for a canvas.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
  EInvalidOperation() : Exception(std::string(texts::kCannotChangePicture)) {}
};

// A picture file or stream that cannot be read, or an unknown file extension.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
  EInvalidGraphic() : Exception(std::string(texts::kInvalidBitmap)) {}
  [[nodiscard]] static EInvalidGraphic UnknownExtension(std::string_view extension);
};

// A file stream that could not be opened or created.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
 public:
  explicit EFOpenError(std::string_view file_name);
};
class EFCreateError : public EStreamError {
 public:
  explicit EFCreateError(std::string_view file_name);
};

// A picture beyond what its file format (as the program's own reader reads it back) can hold.
// Saving it to a file reports EFCreateError instead.
class ETooLargeToWrite : public Exception {
 public:
  ETooLargeToWrite() : Exception(std::string(texts::kOutOfMemory)) {}
};

// The clipboard cannot take what it was given.
class EClipboardException : public Exception {
 public:
  using Exception::Exception;
};
// The clipboard holds a picture larger than any bitmap may be; unlike other unreadable data,
// it is reported even where a failed paste stays silent.
class EClipboardTooLarge : public EClipboardException {
 public:
  using EClipboardException::EClipboardException;
};

// An integer division by zero.
class EDivByZero : public Exception {
 public:
  EDivByZero() : Exception(std::string(texts::kDivisionByZero)) {}
};

// An integer result outside the 32-bit range.
class EIntOverflow : public Exception {
 public:
  EIntOverflow() : Exception(std::string(texts::kIntegerOverflow)) {}
};

// A text that is no integer.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  [[nodiscard]] static EConvertError NotAnInteger(std::string_view text);
};

// A bitmap too large (or of a negative size) to be made.
class EOutOfResources : public Exception {
 public:
  EOutOfResources() : Exception(std::string(texts::kOutOfMemory)) {}
};

// Integer division truncating toward zero that raises EDivByZero for a zero divisor and
// EIntOverflow for the one quotient that does not fit, INT_MIN / -1.
[[nodiscard]] int DivideOrThrow(int dividend, int divisor);

}  // namespace graphics
