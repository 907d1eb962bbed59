#!/usr/bin/env python3
# A server that answers a PostgreSQL client's request for TLS and then shows
# it the certificate it is given, for the tests of a server whose certificate
# cannot be verified; it never speaks PostgreSQL itself. Prints its port, then
# serves one connection after another until it is killed.
#   tls_falso.py CERTIFICADO CHAVE
import socket
import ssl
import sys

PEDIDO_TLS = bytes([0x04, 0xD2, 0x16, 0x2F])  # SSLRequest: 80877103
PEDIDO_GSS = bytes([0x04, 0xD2, 0x16, 0x30])  # GSSENCRequest: 80877104, refused

contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexto.load_cert_chain(sys.argv[1], sys.argv[2])
servidor = socket.socket()
servidor.bind(("127.0.0.1", 0))
servidor.listen(8)
print(servidor.getsockname()[1], flush=True)
while True:
    conexao, _ = servidor.accept()
    try:
        for _ in range(2):
            pedido = conexao.recv(8)
            if len(pedido) != 8:
                break
            if pedido[4:] == PEDIDO_GSS:
                conexao.sendall(b"N")
                continue
            if pedido[4:] == PEDIDO_TLS:
                conexao.sendall(b"S")
                contexto.wrap_socket(conexao, server_side=True).close()
            break
    except (OSError, ssl.SSLError):
        pass
    finally:
        conexao.close()
