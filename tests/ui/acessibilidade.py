#!/usr/bin/python3
"""The window and "Recibos emitidos" as a screen reader reads them.

Runs the real window (ui_janela_acessivel, the first argument) on an X
server of its own (Xvfb), with Qt's accessibility bridge on, and reads its
accessible tree through AT-SPI with pyatspi, as a screen reader does:

- every row of the tables below is there, with its role, its name and the
  label it is tied to (the label-for relation of a buddy);
- no input of either window (text, spin button, table, ...) is without a
  name;
- the amount in words says what it is and gives its whole text;
- Tab from "Local" reads the fields and buttons in the window's tab order;
- a refused CPF/CNPJ: the box's text is readable, the focus comes back to
  the field, and the field says why in its description;
- Esc closes "Recibos emitidos" and leaves the main window open.

Needs the accessibility bus of scripts/atspi-teste (RECIBO_ATSPI=1 on a
private D-Bus session); without it the test is skipped (exit 77) and says
why.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

PULAR = 77

# One row per control: (role, accessible name, caption of the label tied to
# it or None). The names are what the user hears; a field's label is the
# caption beside it.
JANELA = [
    ("text", "Local", "Local"),
    ("spin button", "Data", "Data"),
    ("text", "Valor", "Valor"),
    ("text", "Recebi(emos) de", "Recebi(emos) de"),
    ("text", "Endereço do pagador", "Endereço"),
    ("text", "Valor por extenso", "A importância de"),
    ("text", "Referente a", "Referente a"),
    ("text", "Emitente", "Emitente"),
    ("text", "CPF/CNPJ", "CPF/CNPJ"),
    ("text", "Endereço do emitente", "Endereço"),
    ("push button", "Configurações", None),
    ("push button", "Recibos emitidos", None),
    ("push button", "Novo recibo", None),
    ("push button", "Salvar PDF", None),
    ("push button", "Imprimir", None),
    ("push button", "Sair", None),
    ("push button", "Visualizar", None),
]

HISTORICO = [
    ("text", "Buscar recibos", None),
    ("check box", "Período de", None),
    ("spin button", "Período de", None),
    ("spin button", "Período até", "até"),
    ("table", "Recibos emitidos", None),
    ("push button", "Reimprimir", None),
    ("push button", "Emitir de novo", None),
    ("push button", "Corrigir", None),
    ("push button", "Cancelar recibo", None),
    ("push button", "Exportar CSV", None),
    ("push button", "Informe anual", None),
    ("push button", "Fechar", None),
]

# Tab from "Local", round the window and back.
ORDEM_TAB = [
    "Data", "Valor", "Recebi(emos) de", "Endereço do pagador", "Referente a", "Emitente",
    "CPF/CNPJ", "Endereço do emitente", "Configurações", "Recibos emitidos", "Novo recibo", "Salvar PDF",
    "Imprimir", "Sair", "Visualizar", "Local",
]

# Roles of what the user types in or chooses from: each must have a name.
ENTRADAS = {"text", "password text", "entry", "spin button", "date editor", "table",
            "tree table", "list", "combo box", "check box", "radio button", "push button"}

falhas = []


def falhar(mensagem):
    falhas.append(mensagem)
    print("FAIL: " + mensagem, flush=True)


def pular(motivo):
    print("SKIPPED: " + motivo, flush=True)
    sys.exit(PULAR)


def esperar(condicao, segundos=10.0, passo=0.1):
    fim = time.monotonic() + segundos
    while True:
        r = condicao()
        if r or time.monotonic() > fim:
            return r
        time.sleep(passo)


if os.environ.get("RECIBO_ATSPI") != "1" or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
    pular("no accessibility bus (scripts/atspi-teste starts one: run through scripts/test)")
try:
    import pyatspi  # noqa: E402
except ImportError:
    pular("python3-pyatspi is not installed")
for programa in ("Xvfb", "xdotool"):
    if shutil.which(programa) is None:
        pular(programa + " is not installed")
if len(sys.argv) != 2:
    print("usage: acessibilidade.py UI_JANELA_ACESSIVEL", file=sys.stderr)
    sys.exit(2)


class Programa:
    """The window under test, on its own X server, driven through stdin."""

    def __init__(self, executavel, pasta):
        leitura, escrita = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(escrita), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=[escrita], stderr=subprocess.DEVNULL)
        os.close(escrita)
        with os.fdopen(leitura) as f:
            self.display = ":" + f.readline().strip()
        casa = os.path.join(pasta, "casa")
        os.mkdir(casa)
        ambiente = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=casa)
        self.processo = subprocess.Popen([executavel, pasta], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, env=ambiente, text=True)
        if self.linha(20) != "pronto":
            raise RuntimeError("the window did not start")

    def linha(self, segundos=10):
        prontos, _, _ = select.select([self.processo.stdout], [], [], segundos)
        if not prontos:
            return None
        return self.processo.stdout.readline().strip()

    def comando(self, texto):
        self.processo.stdin.write(texto + "\n")
        self.processo.stdin.flush()
        return self.linha()

    def tecla(self, nome):
        # What the key does is waited for by the caller, each its own condition.
        subprocess.run(["xdotool", "key", "--clearmodifiers", nome], check=True,
                       env=dict(os.environ, DISPLAY=self.display))

    def fim(self):
        if self.processo.poll() is None:
            self.processo.stdin.close()
            try:
                self.processo.wait(10)
            except subprocess.TimeoutExpired:
                self.processo.kill()
        self.xvfb.terminate()
        self.xvfb.wait()


def aplicacao(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application leaving the bus
            continue
    return None


def descendentes(acc):
    for i in range(acc.childCount):
        filho = acc.getChildAtIndex(i)
        if filho is None:
            continue
        yield filho
        yield from descendentes(filho)


def janela(app, titulo):
    """The top-level window whose name begins with `titulo`."""
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name.startswith(titulo):
            return w
    return None


def rotulo(acc):
    for relacao in acc.getRelationSet():
        if relacao.getRelationType() == pyatspi.RELATION_LABELLED_BY and relacao.getNTargets() > 0:
            return relacao.getTarget(0).name
    return None


def focado(app):
    for w in (app.getChildAtIndex(i) for i in range(app.childCount)):
        if w is None:
            continue
        for acc in descendentes(w):
            if acc.getState().contains(pyatspi.STATE_FOCUSED):
                return acc
    return None


def conferir_tabela(nome_janela, raiz, tabela):
    controles = [(a.getRoleName(), a.name, a) for a in descendentes(raiz)]
    for papel, nome, texto_rotulo in tabela:
        achados = [a for (p, n, a) in controles if p == papel and n == nome]
        if not achados:
            vistos = sorted({(p, n) for (p, n, _) in controles if p in ENTRADAS})
            falhar(f"{nome_janela}: no {papel} named {nome!r}; inputs seen: {vistos}")
            continue
        if texto_rotulo is not None and texto_rotulo not in [rotulo(a) for a in achados]:
            falhar(f"{nome_janela}: {papel} {nome!r} is labelled by "
                   f"{[rotulo(a) for a in achados]}, not {texto_rotulo!r}")
    for papel, nome, acc in controles:
        if papel in ENTRADAS and acc.getState().contains(pyatspi.STATE_SHOWING) and not nome.strip():
            falhar(f"{nome_janela}: a {papel} without a name")
    return controles


def principal():
    with tempfile.TemporaryDirectory() as pasta:
        programa = Programa(sys.argv[1], pasta)
        try:
            testar(programa)
        finally:
            programa.fim()


def testar(programa):
    pid = programa.processo.pid
    app = esperar(lambda: aplicacao(pid))
    if app is None:
        falhar("the program is not on the accessibility bus")
        return
    principal_ = esperar(lambda: janela(app, "Quarvel Recibo"))
    if principal_ is None:
        falhar("no window \"Quarvel Recibo\" in the tree")
        return
    controles = conferir_tabela("window", principal_, JANELA)

    # The amount in words: what it is, and its whole text, however long.
    extenso = [a for (p, n, a) in controles if n == "Valor por extenso"]
    if extenso:
        texto = extenso[0].queryText().getText(0, -1)
        if not (texto.startswith("NOVECENTOS E OITENTA E SETE MILHÕES") and
                texto.endswith("NOVENTA E NOVE CENTAVOS")):
            falhar(f"the words field reads {texto!r}")
        if extenso[0].description != texto:
            falhar(f"the words field's description is {extenso[0].description!r}, not its text")

    # Tab through the window as the user hears it.
    if esperar(lambda: (focado(app) or principal_).name == "Local") is False:
        falhar("the focus does not start in \"Local\"")
    def nome_focado():
        acc = focado(app)
        return acc.name if acc is not None else None

    # Each stop has a name of its own: the next is read once the focus has moved.
    ouvidos = []
    anterior = "Local"
    for _ in ORDEM_TAB:
        programa.tecla("Tab")
        esperar(lambda: nome_focado() not in (None, anterior), 3)
        anterior = nome_focado()
        ouvidos.append(anterior)
    if ouvidos != ORDEM_TAB:
        falhar(f"Tab reads {ouvidos}, expected {ORDEM_TAB}")

    # A refused CPF/CNPJ: the box readable, then the field says why.
    programa.comando("imprimir")
    caixa = esperar(lambda: next((app.getChildAtIndex(i) for i in range(app.childCount)
                                  if app.getChildAtIndex(i) is not None and
                                  app.getChildAtIndex(i).getRoleName() in ("alert", "dialog")), None))
    if caixa is None:
        falhar("no message box for the refused CPF/CNPJ")
    else:
        textos = [a.name for a in descendentes(caixa) if a.getRoleName() == "label"]
        # The box says why, as the field's description does after it.
        if "CPF/CNPJ inválido: os dígitos verificadores não conferem" not in textos:
            falhar(f"the box reads {textos}")
        programa.tecla("Return")
    foco = esperar(lambda: (lambda r: r if r == "foco edtCPF" else False)(programa.comando("foco")), 5)
    if foco is False:
        falhar(f"the focus is not back in the CPF/CNPJ field after the box: {programa.comando('foco')}")
    cpf = esperar(lambda: next((a for a in descendentes(principal_) if a.name == "CPF/CNPJ"
                                and a.getRoleName() == "text" and a.description), None), 5)
    descricao = cpf.description if cpf is not None else None
    if descricao != "CPF/CNPJ inválido: os dígitos verificadores não conferem":
        falhar(f"the refused CPF/CNPJ field's description is {descricao!r}")

    # "Recibos emitidos": its table of controls, and Esc closes it.
    programa.comando("historico")
    historico = esperar(lambda: janela(app, "Recibos emitidos"))
    if historico is None:
        falhar("no window \"Recibos emitidos\" in the tree")
        return
    esperar(lambda: any(a.getRoleName() == "table" for a in descendentes(historico)))
    conferir_tabela("Recibos emitidos", historico, HISTORICO)
    programa.tecla("Escape")
    if esperar(lambda: janela(app, "Recibos emitidos") is None, 5) is False:
        falhar("Esc did not close \"Recibos emitidos\"")
    # Esc on the main window leaves it open.
    programa.comando("ativar")
    if esperar(lambda: programa.comando("ativa") == "ativa sim", 5) is False:
        falhar("the main window is not active again")
    programa.tecla("Escape")
    # No close is the outcome, and an absence has no moment to wait for: the
    # window is watched for a while, and a close within it is seen at once.
    if esperar(lambda: programa.processo.poll() is not None or janela(app, "Quarvel Recibo") is None, 0.5):
        falhar("Esc closed the main window")


principal()
if falhas:
    print(f"{len(falhas)} check(s) failed", flush=True)
    sys.exit(1)
print("every check passed", flush=True)
