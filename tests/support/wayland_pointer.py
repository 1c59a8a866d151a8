"""A pointer of a wlroots compositor's own (sway's), through its virtual pointer protocol
(zwlr_virtual_pointer_manager_v1), spoken on the Wayland socket directly: a headless sway has no input device,
and its IPC's cursor moves no pointer that a window would feel.

    pointer = WaylandPointer(socket_path, width, height)
    pointer.move(x, y)          # absolute, in the output's pixels
    pointer.scroll(steps)       # wheel steps, down for positive
"""

import socket
import struct

DISPLAY_ID, REGISTRY_ID = 1, 2


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def _fixed(value):
    return struct.pack("<i", int(round(value * 256)))


class WaylandPointer:
    def __init__(self, path, width, height):
        self.width, self.height = width, height
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.buffer = b""
        self.next_id = REGISTRY_ID
        self._send(DISPLAY_ID, 1, struct.pack("<I", REGISTRY_ID))  # wl_display.get_registry
        globals_ = {}
        for sender, opcode, body in self._roundtrip():
            if sender == REGISTRY_ID and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", body, 8 + length + (-length % 4))[0]
                globals_[interface] = (name, version)
        manager_name = globals_.get("zwlr_virtual_pointer_manager_v1")
        if manager_name is None:
            raise RuntimeError("the compositor offers no virtual pointer")
        seat = self._bind("wl_seat", globals_["wl_seat"][0], 1)
        manager = self._bind("zwlr_virtual_pointer_manager_v1", manager_name[0], 1)
        self.pointer = self._new_id()
        # zwlr_virtual_pointer_manager_v1.create_virtual_pointer(seat, id)
        self._send(manager, 0, struct.pack("<II", seat, self.pointer))
        list(self._roundtrip())

    def move(self, x, y):
        # motion_absolute(time, x, y, x_extent, y_extent), then frame
        self._send(self.pointer, 1, struct.pack("<IIIII", 0, int(x), int(y), self.width, self.height))
        self._send(self.pointer, 4, b"")
        list(self._roundtrip())

    def scroll(self, steps):
        # axis_discrete(time, vertical, value, discrete), then frame
        self._send(self.pointer, 7, struct.pack("<II", 0, 0) + _fixed(15.0 * steps) + struct.pack("<i", steps))
        self._send(self.pointer, 4, b"")
        list(self._roundtrip())

    def _new_id(self):
        self.next_id += 1
        return self.next_id

    def _bind(self, interface, name, version):
        new = self._new_id()
        # wl_registry.bind(name, new_id of an interface named in the call)
        self._send(REGISTRY_ID, 0, struct.pack("<I", name) + _string(interface) + struct.pack("<II", version, new))
        return new

    def _send(self, target, opcode, body):
        self.socket.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

    def _roundtrip(self):
        """Every event until the compositor has read all that was sent (wl_display.sync's done)."""
        callback = self._new_id()
        self._send(DISPLAY_ID, 0, struct.pack("<I", callback))
        while True:
            while len(self.buffer) < 8:
                chunk = self.socket.recv(4096)
                if not chunk:
                    raise RuntimeError("the compositor closed the connection")
                self.buffer += chunk
            sender, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            while len(self.buffer) < size:
                self.buffer += self.socket.recv(4096)
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if sender == DISPLAY_ID and (word & 0xFFFF) == 0:  # wl_display.error
                raise RuntimeError(f"Wayland error: {body!r}")
            if sender == callback:
                return
            yield sender, word & 0xFFFF, body
