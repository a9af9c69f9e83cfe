#pragma once

class BHandler;
class BMessage;

// A continuation carried inside a request: the message to post once the request
// has been carried out ("NextMsg") and the handler to post it to ("NextMsgTgt").
// The handler travels as an in-process pointer, so a request is only meaningful
// inside the program that made it, and the handler must still exist when the
// continuation is posted.
namespace tovali {

// Always true.
bool add_next_msg(BMessage* request, const BMessage& next, const BHandler* target);

// Posts the continuation to its handler's looper, without a reply target. False,
// and nothing sent, when the request lacks either field or came from another
// process (whose handler pointer means nothing here).
bool invoke_next_msg(const BMessage* request);

// Copies both fields when the source holds both; false otherwise.
bool copy_next_msg(BMessage* destination, const BMessage& source);

} // namespace tovali
