#!/usr/bin/python3
"""Reads a received message back with Python's email package.

Usage: mail_parse.py MESSAGE_FILE OUT_FOLDER
Prints one JSON object: the decoded header fields, the plain-text body (line
breaks as "\n"), the longest line of the raw message, and each attachment's
file name (RFC 2231 / Content-Disposition first, as mail programs read it),
its Content-Type "name" parameter decoded on its own, its content type and
the file in OUT_FOLDER holding its decoded bytes.
"""
import email
import email.header
import email.policy
import email.utils
import json
import os
import sys

path, out = sys.argv[1], sys.argv[2]
with open(path, "rb") as file:
    raw = file.read()
message = email.message_from_bytes(raw, policy=email.policy.default)


def header(name):
    value = message[name]
    return None if value is None else str(value)


def decoded_param(part, name):
    value = part.get_param(name, header="content-type")
    if value is None:
        return None
    value = email.utils.collapse_rfc2231_value(value)
    return str(email.header.make_header(email.header.decode_header(value)))


sender = message["from"].addresses[0] if message["from"] else None
body = message.get_body(preferencelist=("plain",))
attachments = []
for index, part in enumerate(message.iter_attachments()):
    target = os.path.join(out, "attachment_%d" % index)
    with open(target, "wb") as file:
        file.write(part.get_payload(decode=True))
    attachments.append({
        "filename": part.get_filename(),
        "name": decoded_param(part, "name"),
        "content_type": part.get_content_type(),
        "file": target,
    })

print(json.dumps({
    "subject": header("subject"),
    "from_name": sender.display_name if sender else None,
    "from_address": sender.addr_spec if sender else None,
    "to": header("to"),
    "cc": header("cc"),
    "date": header("date"),
    "message_id": header("message-id"),
    "mime_version": header("mime-version"),
    "content_type": message.get_content_type(),
    "defects": len(message.defects),
    "body": None if body is None else body.get_content().replace("\r\n", "\n"),
    "body_charset": None if body is None else body.get_content_charset(),
    "longest_line": max(len(line) for line in raw.split(b"\r\n")),
    "attachments": attachments,
}, ensure_ascii=False))
