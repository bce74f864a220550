#pragma once

#include <cstdint>

// The callback entries handed to the library's Open in stream mode. The user value is the
// TMPEGPlayer; each forwards to its event, or fills in a default when no handler is assigned.
// They run on whatever thread the library calls them from.
namespace kavro {

void OpenStreamProc(void* user, std::uint8_t* nonseekable, void** context);
void CloseStreamProc(void* user, void* context);
void RestartStreamProc(void* user, void* context, std::uint8_t* res);
void ReadStreamProc(void* user, void* context, void* buffer, std::int32_t to_read,
                    std::int32_t* bytes_read, std::uint8_t* res);
void SeekStreamProc(void* user, void* context, std::int32_t numbytes, std::int32_t move_method,
                    std::int32_t* res);
void GetStreamSizeProc(void* user, void* context, std::int32_t* res);

} // namespace kavro
