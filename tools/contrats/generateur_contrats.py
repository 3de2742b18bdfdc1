#!/usr/bin/env python3
"""Contract generator: turns a contract file into C++.

A contract file declares, once, the types and the service interfaces that
need run-time type information. The build runs this generator on it (see
cmake/Contrats.cmake) and compiles what it writes: the C++ declarations, their
type descriptions, the interface descriptions, the proxy classes, the
receiving-side dispatchers and the option tables. Nothing it writes is kept in
the source tree. The generator itself is the package generateur/: reading,
checking, writing.

The contract format
===================

A contract is plain UTF-8 text. Layout and line breaks are free; `#` starts a
comment that runs to the end of the line. Names are C++ identifiers, and
every declared name becomes a C++ name in namespace orvane.

    # The contracts of the test peer.
    unite EssaiContrats                       # the unit: interfaces are named EssaiContrats.IName
    importer "serialisation/x/autres.contrat" # the types of another contract (path from the project root)
    inclure "foundation/values/versions.h"    # a header that the generated header includes

    enumeration TCouleur (Rouge, Vert, Bleu)  # enum class TCouleur : uint8_t
    enumeration TNiveau (Bas = 2, Haut)       # values from 2: Bas = 2, Haut = 3
    ensemble TCouleurs de TCouleur            # a set of an enumeration (or of Byte)
    tableau TEntiers de Integer               # a dynamic array (a std::vector)

    enregistrement TPoint                     # a record: fields in order
      X, Y: Integer
      Nom: string
    fin

    interface IServiceEssai : IAncetre {6F1D2C1E-8A59-4B8C-9E34-3B1A62F0C7D1}
      procedure Vider
      fonction Somme(A: Integer; B: Double): Double
      procedure Renommer(const Nom: string; out Ancien: string; var Compte: Integer)
      procedure Envoyer(const Valeurs: tableau de Integer)   # an open array
      fonction Lire(Cle: TCle): TFiche                       # objects: see classe below
    fin

    notification interface IAbonneEssai {0B1C2D3E-4F5A-4B6C-8D7E-9F0A1B2C3D4E}
      procedure SurChangement(const Nom: string; var Accepter: Boolean)
    fin

    options TypeOptionsEssai "Options Essai"  # an option record and its set name
      debug: Boolean = True "active le mode de debug"   # default, then description
      Interne: Integer                        # no description: not an option
      trace: enregistrement                   # a record declared in place: options trace.actif...
        actif: Boolean "activation des traces"
      fin
      Mode: enumeration TypeModeEssai (cLent, cRapide) = cRapide "mode"
      Couleurs: TCouleurs = [Rouge, Bleu] "couleurs actives"
    fin

    externe enregistrement TypeVersion "serialisation/typeinfo/declarations_valeurs.h"
    externe interface IResultat "serialisation/metadata/resultat.h"
    externe classe TFiche "dossier/fiche.h"
    externe exception EFicheAbsente "dossier/fiche.h"
    classe TFicheEssai : TFiche "TFICHEESSAI"  # a serialisable class: see Classes below
      Nom: string
    fin

- `unite NAME` names the unit (once, before the declarations; default: the
  file name). Failures name an interface as unit.interface.
- `importer "path"` makes the declarations of another contract usable here;
  the generated header includes the other one's.
- `inclure "path"` adds an #include to the generated header.
- `externe KIND NAME "header"` uses a type declared and described by hand in
  C++ (KIND: enumeration, ensemble, tableau, enregistrement, interface,
  classe, exception); its name may end with `_`.
- `externe interface NAME "header" [: PARENT] {GUID} ... fin` describes an
  interface declared by hand in C++ (in a lower layer, say): the body is an
  interface's, and the generator writes its description, proxy and
  dispatcher, but not its declaration. The generated header checks the GUID
  and the parent against the declaration; the proxy, which overrides each
  method, checks the methods' signatures. Contract interfaces may inherit it.
- An enumeration's values run from 0, or from the rank given to its first
  value (`= n`).
- The parent of an interface is IInterface when none is given; a GUID is
  written in its registry form, braces included.
- A method is `procedure NAME(parameters)` or `fonction NAME(parameters):
  TYPE`; the parentheses of a method without parameters may be left out.
  Parameters are separated by `;`; `A, B: Integer` declares two.
- Before a parameter: nothing or `const` (the value goes to the callee),
  `var` (goes and comes back), `out` (comes back), `const reference` (goes,
  passed by address). `adresse` (the address flag alone) sends the value and
  the reply carries it back, but the value lies in the frame itself, so the
  callee's changes do not travel: prefer `var`.
  `const X: tableau de T` is an open array (const only: an in-out open array
  would come back in storage that the call frees).
- Base types: Boolean, ShortInt, Byte, SmallInt, Word, Integer, Cardinal,
  Int64, UInt64, Single, Double, Char, string, TGUID.
- In C++ an in-parameter is taken by value (numbers, enumerations, sets), by
  const reference (strings, records, arrays, GUIDs) or as a raw pointer
  (interfaces, objects); var, out and adresse parameters by reference; an
  interface result or out-parameter is an IPtr. An open array is a std::span.
  Sets and dynamic arrays are types of their own (deriving from Ensemble<E>
  and std::vector<T>), so that two contracts never describe one C++ type twice.
- A type may not contain itself (a record holding an array of itself); a
  name may not end with `_` (the generated code's own names do).

Objects and exceptions. `externe classe C` names a class derived from
TObject, described beside it in C++ by OV_DECRIRE_CLASSE; a serialisable one
(OV_CLASSE_SERIALISABLE) travels by its registered name and fields. An object
is a parameter (in or `out`, not `var` nor `adresse`) or a result, never a
field or an element: the object given in is lent to the callee for the call;
one that comes back (out, result) belongs to the receiver. An object read
from a peer must be of the declared class or of a class derived from it,
otherwise the call fails ("Transtypage de classe incorrect"). `externe
exception E` names a serialisable exception (OV_EXCEPTION_SERIALISABLE) that
the methods may raise: it crosses with its class and fields. Exceptions are
raised, never passed. The generated orvane::contrats::
DeclarerMetaInfosContrat_<unit>() declares the meta-information of the
serialisable classes and of the exceptions named in the contract and in those
it imports; a program calls it at start-up, before anything is read.

Classes. `classe NAME : PARENT[, [virtual] INTERFACE...] "WIRENAME" fields fin`
declares a serialisable class (OV_CLASSE_SERIALISABLE) under its wire name:
its parent is a class (externe, or declared earlier in the contract), the
interfaces it implements are answered by its GetInterface, and its fields
(`Nom: string`, base types, enumerations, sets, records, arrays; `prive`
after the type makes one private) are written and read in the contract's
order after the parent's part, each by EcrireChampObjet and LireChampObjet
(serialisation/formatters/champs_objets.h; a family declares overloads of its
own for other types in a header that the contract includes). With
`attributs` after the wire name, the class is written as the attributes of
an XML element (IFSSerialisableXml): each field names its attribute
(`FProduit: string "produit"`), written by EcrireAttribut(element, name,
field) and read by LireAttribut, or LireAttributTolerant for a Cardinal
marked `tolerant`, which a header that the contract includes declares; a
parent declared in the contract, which has the same form, writes and reads
its own first. What
the class adds by hand is written in C++ as `membre "declaration"` (public),
`membre protege "..."` or `membre prive "..."`, and defined beside the
contract. `declarer NAME` (once per contract) names the function that
declares the contract's classes to the catalogue, in the contract's order,
except those marked `non declaree` after the wire name:

    declarer DeclarerErreursEssai
    classe TErreurEssai : TErreur, IErreurEssai "TERREURESSAI"
      membre "QString GetTexte() override;"
      FVersion: string
      FCode: Integer prive
    fin

Families. `famille NAME membres fin` writes once the members (`membre` lines)
that every class of the contract naming NAME as its parent or as one of its
interfaces declares: each such class gets them after its own, its parent's
family first, then its interfaces' in order. A class derived from one of the
family names another parent and gets nothing. The block comes before its
classes; a family no class names, or a member a class would get twice, is
refused:

    famille IEvenementJournal
      membre "QString TexteEvenement() override;"
    fin
    classe TEvenementEssai : TObjetSerialisable, IEvenementJournal "TEVENEMENTESSAI" attributs
      FProduit: string "produit"
    fin

Notification interfaces. `notification interface` declares an interface whose
calls may go to several subscribers in turn, the same call frame replayed on
each through the dispatcher (TConcentrateurDInterface::InvoquerSurInterface):
its methods are procedures, without `out` parameters; a `var` parameter
passes its value from one subscriber to the next. Its parent is IInterface
or another notification interface. Its description says so
(TInfosInterface::notification).

Security options. `autorisations MASK` after an interface's GUID, or after a
method's signature, states the communication security options (the
Autorisations, a 32-bit mask, decimal or 0x hexadecimal) that every call of
the interface, or of that method besides its interface's, carries; service
descriptions built from the interface hold them:

    interface IServiceSecurise {5EDBB002-13DC-46BF-A249-C1F1CA65BA0A} autorisations 0x8100
      procedure Verifier autorisations 0x100
    fin

Option records. `options NAME ["set name"] fields fin` declares a record whose
fields may carry a default (`= value`) and a description (a text): a field
with a description is an option. A field may be a record declared in place
(`enregistrement fields fin`: a member struct T<field>, whose options get the
path field.option) or an enumeration declared in place (`enumeration NAME
(values)`: a named enumeration). Defaults: True/False, numbers, texts in
quotes, enumeration values by name, sets as [a, b] (numbers for a set of
Byte); a record without default holds zeros. The generated
TDescriptionOptions<NAME> gives the set name, the options in walk order
(dotted path, description, how the field is bound, offset from the start of
the record, size, type description; fields of other integer widths and
Single fields are listed as ignored) and Defauts(), the constant of defaults
(InfosOptionsDe, DefautsOptionsDe in serialisation/typeinfo/infos_options.h).

Using a contract: `ov_contrats(target FICHIERS x.contrat)` in CMake, then
`#include "<folder>/x_contrat.h"`. The interface I then has its description
(InfosInterfaceDe<I>(), and Creer<TInfoServiceInvocableAuto>(...) for its
service description), a proxy that a TConcentrateurDInterface hands out for
I's GUID, and a dispatcher reached by DistribuerAppel.

Command line: generateur_contrats.py --racine SRC --sortie DIR [--depfile F] file.contrat
writes DIR/<path of the contract from SRC without .contrat>_contrat.h and .cpp.

The output for the fixture contracts is kept in tests/attendus/ and compared
by tests/attendus_test.py, so that a change of the C++ written shows in review:
after a deliberate change, run tools/contrats/regenerer_attendus.py and commit
what it rewrote.
"""

import sys

# The build runs this in the source tree: no compiled files are left there.
sys.dont_write_bytecode = True

from generateur import principal  # noqa: E402

if __name__ == "__main__":
    sys.exit(principal(sys.argv[1:]))
