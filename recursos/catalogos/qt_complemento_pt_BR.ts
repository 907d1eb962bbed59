<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Our own Portuguese for texts of Qt 6 that Qt's installed Brazilian
     Portuguese does not translate. The catalog generator adds them where
     Qt's translations have no entry. -->
<TS version="2.1" language="pt_BR">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Pasta</translation>
    </message>
</context>
</TS>
