#pragma once

// Sends the image chosen in the image list to the card by running the transfer program
// twice: "GBT -e", then "GBT -l <name>". The window goes on handling events meanwhile.
namespace Send {

void SendImage();

bool isSending();

} // namespace Send
