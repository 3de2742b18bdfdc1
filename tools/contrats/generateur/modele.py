"""What a contract holds once read: its types, fields, methods and parameters.

The reader fills these objects, the checker resolves and completes them (C++
names, passing rules), the writers turn them into C++.
"""

from __future__ import annotations

import dataclasses
from typing import Optional


@dataclasses.dataclass
class Jeton:
    genre: str  # nom, nombre, chaine, guid, signe, fin
    texte: str
    ligne: int


# Parameter flags, as the interface descriptions carry them.
DRAPEAU_VAR = 1
DRAPEAU_CONST = 2
DRAPEAU_TABLEAU_OUVERT = 4
DRAPEAU_ADRESSE = 8
DRAPEAU_REFERENCE = 16
DRAPEAU_OUT = 32

# The flags of a parameter that only goes to the callee.
DRAPEAUX_ENTRANTS = (0, DRAPEAU_CONST, DRAPEAU_CONST | DRAPEAU_REFERENCE)


@dataclasses.dataclass(eq=False)
class Valeur:
    """A value written in a contract: the default of an option field."""

    genre: str  # nom, nombre, chaine, ensemble
    texte: str  # the name, the number as written, the text; empty for a set
    ligne: int
    membres: list["Valeur"] = dataclasses.field(default_factory=list)


@dataclasses.dataclass(eq=False)
class Champ:
    nom: str
    type: str
    ligne: int
    # Option records: the description that makes the field an option, and its default.
    description: Optional[str] = None
    defaut: Optional[Valeur] = None
    # Classes: the attribute that holds the field (attribute form), an unsigned
    # attribute read as 0 when its text is not a number, a private field.
    attribut: Optional[str] = None
    tolerant: bool = False
    prive: bool = False


@dataclasses.dataclass
class Membre:
    """A member of a contract class written in C++ (a method, a constructor, a type), with its access."""

    acces: str  # public, protected, private
    texte: str


@dataclasses.dataclass(eq=False)
class Famille:
    """Members written once for every class of a contract that names a class or an interface (« famille »)."""

    nom: str  # the parent class or the interface that the family's classes name
    ligne: int
    membres: list[Membre] = dataclasses.field(default_factory=list)


@dataclasses.dataclass(eq=False)
class Type:
    nom: str
    # base, enumeration, ensemble, tableau, enregistrement, interface, classe, exception
    genre: str
    ligne: int = 0
    cpp: str = ""  # the C++ type
    par_valeur: bool = False  # an in-parameter of this type is taken by value
    externe: bool = False
    entete: str = ""  # externe: the header that declares it
    origine: str = ""  # the contract that declares it
    # enumeration: the names, and the ordinal of the first one
    valeurs: list[str] = dataclasses.field(default_factory=list)
    premiere: int = 0
    # ensemble, tableau
    element: str = ""
    # enregistrement
    champs: list[Champ] = dataclasses.field(default_factory=list)
    options: bool = False  # an option record, or a record declared in place in one
    nom_options: str = ""  # the set name of an option record
    englobant: Optional["Type"] = None  # the record in whose field this one is declared
    # interface
    parent: str = ""
    guid: str = ""
    methodes: list["Methode"] = dataclasses.field(default_factory=list)
    notification: bool = False
    # interface: the security options (Autorisations) that every call of it carries
    autorisations: int = 0
    # externe interface whose methods the contract gives: it is declared in
    # C++ by hand, and the generator writes its description, proxy and dispatcher
    decrite: bool = False
    # classe declared in the contract: its parent class (parent), the interfaces it
    # implements (name, inherited virtually), its wire name, its form (attributs: the
    # attributes of an XML element; otherwise the fields through a formatter), whether
    # the contract's declaration function declares it, its members written in C++
    implemente: list[tuple[str, bool]] = dataclasses.field(default_factory=list)
    nom_de_fil: str = ""
    attributs: bool = False
    declaree: bool = True
    membres: list[Membre] = dataclasses.field(default_factory=list)

    @property
    def nom_court(self) -> str:
        """The name in its own scope (a record declared in place: without its enclosing record)."""
        return self.nom.rsplit(".", 1)[-1]


@dataclasses.dataclass
class Parametre:
    nom: str
    type: str
    drapeaux: int
    tableau_ouvert: bool


@dataclasses.dataclass
class Methode:
    nom: str
    parametres: list[Parametre]
    resultat: Optional[str]
    ligne: int
    # The security options that a call of this method carries besides its interface's.
    autorisations: int = 0


# name -> (C++ type, taken by value)
TYPES_DE_BASE = {
    "Boolean": ("bool", True),
    "ShortInt": ("int8_t", True),
    "Byte": ("uint8_t", True),
    "SmallInt": ("int16_t", True),
    "Word": ("uint16_t", True),
    "Integer": ("int32_t", True),
    "Cardinal": ("uint32_t", True),
    "Int64": ("int64_t", True),
    "UInt64": ("uint64_t", True),
    "Single": ("float", True),
    "Double": ("double", True),
    "Char": ("QChar", True),
    "string": ("QString", False),
    "TGUID": ("TGUID", False),
    "IInterface": ("IInterface", False),
}

# The integer base types: name -> (lowest, highest).
BORNES_ENTIERS = {
    "ShortInt": (-2**7, 2**7 - 1),
    "Byte": (0, 2**8 - 1),
    "SmallInt": (-2**15, 2**15 - 1),
    "Word": (0, 2**16 - 1),
    "Integer": (-2**31, 2**31 - 1),
    "Cardinal": (0, 2**32 - 1),
    "Int64": (-2**63, 2**63 - 1),
    "UInt64": (0, 2**64 - 1),
}

MOTS_CLES = {
    "unite", "importer", "inclure", "enumeration", "ensemble", "tableau", "enregistrement", "interface",
    "externe", "fin", "de", "procedure", "fonction", "const", "var", "out", "adresse", "reference",
    "classe", "exception", "notification", "options", "famille",
}

MOTS_CPP = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
}


@dataclasses.dataclass(eq=False)
class Contrat:
    fichier: str  # path from the project root
    unite: str
    inclusions: list[str]
    importations: list["Contrat"]
    declarations: list[Type]  # in the order of the file; types declared in place before their record
    verifie: bool = False
    # The function that declares the contract's classes to the catalogue (« declarer »).
    declaration_classes: str = ""
    # The members shared by the contract's classes, by the name that they give as parent or interface.
    familles: list[Famille] = dataclasses.field(default_factory=list)

    def types_visibles(self) -> dict[str, Type]:
        """Every type usable here: the base types, the imported ones, then this contract's."""
        types = {nom: Type(nom, "interface" if nom == "IInterface" else "base", cpp=cpp, par_valeur=v,
                           externe=True)
                 for nom, (cpp, v) in TYPES_DE_BASE.items()}
        for importe in self.importations:
            types.update(importe.types_visibles())
        for t in self.declarations:
            types[t.nom] = t
        return types
