# The cabling model's records as the host tests' checkers read them from a saved drawing with ezdxf, and the port
# positions the probes print (the drawing does not hold them).
import re


def items(entity, app):
    """The items of one application of the entity's extended data, without the application name."""
    if not entity.has_xdata(app):
        return []
    return [(t.code, t.value) for t in entity.get_xdata(app) if t.code != 1001]


def port_entries(entity):
    """{port name: (kind, capacity, count, [handles])} from the "port_%d" applications."""
    entries = {}
    for app in entity.xdata.data:
        if re.fullmatch(r"port_\d+", app):
            numbers = [v for c, v in items(entity, app) if c == 1070]
            handles = [str(v).upper() for c, v in items(entity, app) if c == 1000]
            numbers += [0] * (3 - len(numbers))
            entries[app] = (numbers[0], numbers[1], numbers[2], handles)
    return entries


def lists_wire(device, wire):
    """Whether a port of the device lists the wire."""
    handle = wire.dxf.handle.upper()
    return any(handle in handles for _, _, _, handles in port_entries(device).values())


def link_records(entity):
    """The (handle, port, kind) triples of "PortLinkDevices"."""
    values = [v for _, v in items(entity, "PortLinkDevices")]
    return [(str(values[i]).upper(), values[i + 1], values[i + 2]) for i in range(0, len(values) - 2, 3)]


def read_ports(path):
    """{(HANDLE, port_i): (x, y)} from the "HANDLE port_i x y" lines of a port listing."""
    positions = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            handle, port, x, y = line.split()
            positions[(handle.upper(), port)] = (float(x), float(y))
    return positions
