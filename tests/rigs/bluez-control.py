# One operation on the python-dbusmock BlueZ of the bus in
# DBUS_SYSTEM_BUS_ADDRESS, as JSON in argv[1]; prints the answer as JSON.
import json
import sys

import dbus

MOCK = 'org.bluez.Mock'
DBUS_MOCK = 'org.freedesktop.DBus.Mock'
DEVICE = 'org.bluez.Device1'


def link_code(on):
    value = 'True' if on else 'False'
    return (
        f"self.props['{DEVICE}']['Connected'] = dbus.Boolean({value}, variant_level=1)\n"
        f"self.props['{DEVICE}']['ServicesResolved'] = dbus.Boolean({value}, variant_level=1)\n"
        "self.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as', "
        f"['{DEVICE}', {{'Connected': dbus.Boolean({value}, variant_level=1), "
        f"'ServicesResolved': dbus.Boolean({value}, variant_level=1)}}, []])"
    )


def device_path(address):
    return '/org/bluez/hci0/dev_' + address.replace(':', '_')


def main():
    op = json.loads(sys.argv[1])
    bus = dbus.SystemBus()
    root = bus.get_object('org.bluez', '/')

    def dmock(path):
        return dbus.Interface(bus.get_object('org.bluez', path), DBUS_MOCK)

    kind = op['op']
    if kind == 'adapter':
        dbus.Interface(root, MOCK).AddAdapter('hci0', 'testhost')
        return None
    if kind == 'device':
        path = device_path(op['address'])
        if op.get('name') is None:
            props = {'Address': op['address'], 'Adapter': dbus.ObjectPath('/org/bluez/hci0'),
                     'Connected': False, 'ServicesResolved': False}
            if op.get('uuids'):
                props['UUIDs'] = dbus.Array(op['uuids'], signature='s')
            dmock('/').AddObject(path, DEVICE, props, [])
        else:
            dbus.Interface(root, MOCK).AddDevice('hci0', op['address'], op['name'])
            if op.get('uuids'):
                dmock(path).UpdateProperties(DEVICE, {'UUIDs': dbus.Array(op['uuids'], signature='s')})
        # The template's Connect and Disconnect leave the link properties alone; BlueZ's do not.
        dmock(path).AddMethod(DEVICE, 'Connect', '', '', link_code(True))
        dmock(path).AddMethod(DEVICE, 'Disconnect', '', '', link_code(False))
        return path
    if kind == 'characteristic':
        service = op['device'] + '/service0010'
        path = service + '/char0011'
        dmock('/').AddObject(service, 'org.bluez.GattService1',
                             {'UUID': op['service'], 'Device': dbus.ObjectPath(op['device']), 'Primary': True}, [])
        dmock('/').AddObject(path, 'org.bluez.GattCharacteristic1',
                             {'UUID': op['uuid'], 'Service': dbus.ObjectPath(service),
                              'Flags': dbus.Array(['write'], signature='s')},
                             [('WriteValue', 'aya{sv}', '', '')])
        return path
    if kind == 'fail_write':
        # From now on the n-th WriteValue call is refused.
        code = (
            "self.seen_writes = getattr(self, 'seen_writes', 0) + 1\n"
            f"if self.seen_writes == {int(op['n'])}: "
            f"raise dbus.exceptions.DBusException({op['message']!r}, name='org.bluez.Error.Failed')"
        )
        dmock(op['path']).AddMethod('org.bluez.GattCharacteristic1', 'WriteValue', 'aya{sv}', '', code)
        return None
    if kind == 'writes':
        calls = dmock(op['path']).GetMethodCalls('WriteValue')
        return [{'bytes': [int(b) for b in args[0]], 'type': str(args[1].get('type', ''))} for _, args in calls]
    if kind == 'calls':
        return len(dmock(op['path']).GetMethodCalls(op['method']))
    if kind == 'clear_calls':
        dmock(op['path']).ClearCalls()
        return None
    if kind == 'drop':
        dbus.Interface(root, MOCK).DisconnectDevice('hci0', op['address'])
        return None
    raise SystemExit(f'unknown operation {kind}')


print(json.dumps(main()))
