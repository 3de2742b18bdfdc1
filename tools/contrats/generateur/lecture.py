"""Reading a contract: the text cut into tokens, then the declarations.

The reader checks the form only (what may follow what); names are resolved
and the declarations checked against each other by verification.py. Imported
contracts are read on the way, each once.
"""

from __future__ import annotations

import os
import re
from typing import Optional

from .erreurs import ErreurContrat
from .modele import (DRAPEAU_ADRESSE, DRAPEAU_CONST, DRAPEAU_OUT, DRAPEAU_REFERENCE, DRAPEAU_TABLEAU_OUVERT,
                     DRAPEAU_VAR, MOTS_CLES, MOTS_CPP, Champ, Contrat, Famille, Jeton, Membre, Methode, Parametre,
                     Type, Valeur)

_MOTIF_JETON = re.compile(
    r"""
    (?P<blanc>[ \t\r]+)
  | (?P<ligne>\n)
  | (?P<commentaire>\#[^\n]*)
  | (?P<guid>\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\})
  | (?P<chaine>"[^"\n]*")
  | (?P<nom>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<nombre>0x[0-9A-Fa-f]+|-?[0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)
  | (?P<signe>[():;,=\[\]])
    """,
    re.VERBOSE,
)


def decouper(texte: str, fichier: str) -> list[Jeton]:
    jetons = []
    ligne = 1
    position = 0
    while position < len(texte):
        m = _MOTIF_JETON.match(texte, position)
        if not m:
            extrait = texte[position:position + 20].split("\n")[0]
            raise ErreurContrat(fichier, ligne, f"texte inattendu : {extrait!r}")
        genre = m.lastgroup
        if genre == "ligne":
            ligne += 1
        elif genre == "chaine":
            jetons.append(Jeton("chaine", m.group()[1:-1], ligne))
        elif genre in ("guid", "nom", "nombre", "signe"):
            jetons.append(Jeton(genre, m.group(), ligne))
        position = m.end()
    jetons.append(Jeton("fin", "", ligne))
    return jetons


GENRES_EXTERNES = ("enumeration", "ensemble", "tableau", "enregistrement", "interface", "classe", "exception")


class Lecteur:
    """Reads one contract file into a Contrat."""

    def __init__(self, racine: str, fichier: str, deja_lus: dict[str, Contrat], en_cours: tuple[str, ...] = ()):
        self.racine = racine
        self.fichier = fichier
        self.deja_lus = deja_lus
        self.en_cours = en_cours + (fichier,)
        chemin = os.path.join(racine, fichier)
        try:
            with open(chemin, encoding="utf-8") as f:
                texte = f.read()
        except OSError as e:
            raise ErreurContrat(fichier, 0, f"lecture impossible : {e.strerror}") from e
        self.jetons = decouper(texte, fichier)
        self.position = 0
        # The declarations read so far; types declared in place are added as they come.
        self.declarations: list[Type] = []

    # Tokens

    def courant(self) -> Jeton:
        return self.jetons[self.position]

    def avancer(self) -> Jeton:
        j = self.jetons[self.position]
        if j.genre != "fin":
            self.position += 1
        return j

    def erreur(self, message: str, jeton: Optional[Jeton] = None) -> ErreurContrat:
        return ErreurContrat(self.fichier, (jeton or self.courant()).ligne, message)

    def est(self, texte: str) -> bool:
        j = self.courant()
        return j.genre in ("nom", "signe") and j.texte == texte

    def attendre(self, texte: str) -> Jeton:
        if not self.est(texte):
            raise self.erreur(f"« {texte} » attendu, trouvé {self.decrire(self.courant())}")
        return self.avancer()

    def nom(self, quoi: str, externe: bool = False) -> Jeton:
        j = self.courant()
        if j.genre != "nom" or j.texte in MOTS_CLES:
            raise self.erreur(f"{quoi} attendu, trouvé {self.decrire(j)}")
        if j.texte in MOTS_CPP:
            raise self.erreur(f"« {j.texte} » est un mot réservé du C++")
        if j.texte.endswith("_") and not externe:
            raise self.erreur(f"« {j.texte} » : un nom ne finit pas par « _ » (réservé au code généré)")
        return self.avancer()

    def chaine(self, quoi: str) -> Jeton:
        if self.courant().genre != "chaine":
            raise self.erreur(f"{quoi} attendu entre guillemets, trouvé {self.decrire(self.courant())}")
        return self.avancer()

    @staticmethod
    def decrire(j: Jeton) -> str:
        if j.genre == "fin":
            return "la fin du fichier"
        if j.genre == "chaine":
            return f'"{j.texte}"'
        return f"« {j.texte} »"

    # Declarations

    def lire(self) -> Contrat:
        unite = os.path.splitext(os.path.basename(self.fichier))[0]
        inclusions: list[str] = []
        importations: list[Contrat] = []
        declaration_classes = ""
        familles: list[Famille] = []
        while self.courant().genre != "fin":
            j = self.courant()
            if self.est("unite"):
                if self.declarations:
                    raise self.erreur("« unite » se place avant les déclarations")
                self.avancer()
                unite = self.nom("nom d'unité").texte
            elif self.est("inclure"):
                self.avancer()
                inclusions.append(self.chaine("en-tête").texte)
            elif self.est("importer"):
                self.avancer()
                importations.append(self.importer(self.chaine("contrat")))
            elif self.est("externe"):
                self.avancer()
                self.declarations.append(self.externe())
            elif self.est("enumeration"):
                self.declarations.append(self.enumeration())
            elif self.est("ensemble") or self.est("tableau"):
                genre = self.avancer().texte
                t = Type(self.nom(f"nom de {genre}").texte, genre, ligne=j.ligne)
                self.attendre("de")
                t.element = self.nom("type des éléments").texte
                self.declarations.append(t)
            elif self.est("enregistrement"):
                self.avancer()
                t = Type(self.nom("nom d'enregistrement").texte, "enregistrement", ligne=j.ligne)
                self.champs(t)
                self.declarations.append(t)
            elif self.est("options"):
                self.declarations.append(self.enregistrement_options())
            elif self.est("notification"):
                self.avancer()
                if not self.est("interface"):
                    raise self.erreur(f"« interface » attendu après « notification », trouvé "
                                      f"{self.decrire(self.courant())}")
                self.declarations.append(self.interface(notification=True))
            elif self.est("interface"):
                self.declarations.append(self.interface())
            elif self.est("classe"):
                self.declarations.append(self.classe())
            elif self.est("famille"):
                familles.append(self.famille())
            elif self.est("declarer"):
                self.avancer()
                if declaration_classes:
                    raise self.erreur("« declarer » ne se donne qu'une fois")
                declaration_classes = self.nom("nom de la fonction qui déclare les classes").texte
            else:
                raise self.erreur(f"déclaration attendue, trouvé {self.decrire(j)}")
        for t in self.declarations:
            t.origine = self.fichier
        return Contrat(self.fichier, unite, inclusions, importations, self.declarations,
                       declaration_classes=declaration_classes, familles=familles)

    def importer(self, jeton: Jeton) -> Contrat:
        chemin = os.path.normpath(jeton.texte).replace(os.sep, "/")
        if chemin in self.en_cours:
            raise self.erreur(f"importation circulaire de {chemin}", jeton)
        if chemin not in self.deja_lus:
            self.deja_lus[chemin] = Lecteur(self.racine, chemin, self.deja_lus, self.en_cours).lire()
        return self.deja_lus[chemin]

    def externe(self) -> Type:
        j = self.courant()
        if j.genre != "nom" or j.texte not in GENRES_EXTERNES:
            raise self.erreur(f"genre de type attendu ({', '.join(GENRES_EXTERNES)}), trouvé {self.decrire(j)}")
        self.avancer()
        # A name declared in C++ may end with « _ »: the generated code gives no such name to a type.
        t = Type(self.nom("nom de type", externe=True).texte, j.texte, ligne=j.ligne, externe=True)
        t.entete = self.chaine("en-tête qui le déclare").texte
        if t.genre == "interface" and (self.est(":") or self.courant().genre == "guid"):
            # Declared by hand, described here: parent, GUID and methods as for a contract's interface.
            self.corps_interface(t)
            t.decrite = True
        return t

    def enumeration(self) -> Type:
        j = self.attendre("enumeration")
        t = Type(self.nom("nom d'énumération").texte, "enumeration", ligne=j.ligne)
        self.attendre("(")
        t.valeurs.append(self.nom("nom de valeur").texte)
        if self.est("="):
            self.avancer()
            t.premiere = self.entier("rang de la première valeur")
        while self.est(","):
            self.avancer()
            t.valeurs.append(self.nom("nom de valeur").texte)
            if self.est("="):
                raise self.erreur("seule la première valeur d'une énumération prend un rang")
        self.attendre(")")
        return t

    def entier(self, quoi: str) -> int:
        j = self.courant()
        if j.genre != "nombre" or not j.texte.isdigit():
            raise self.erreur(f"{quoi} attendu (entier positif), trouvé {self.decrire(j)}")
        self.avancer()
        return int(j.texte)

    def champs(self, t: Type) -> None:
        """The fields of a record up to its « fin »; an option record's carry defaults and descriptions."""
        while not self.est("fin"):
            noms = [self.nom("nom de champ")]
            while self.est(","):
                self.avancer()
                noms.append(self.nom("nom de champ"))
            self.attendre(":")
            type_champ = self.type_champ(t, noms)
            defaut = None
            description = None
            if self.est("=") or self.courant().genre == "chaine":
                if not t.options:
                    raise self.erreur("valeur par défaut et description : seulement dans un enregistrement "
                                      "d'options")
                if self.est("="):
                    self.avancer()
                    defaut = self.valeur()
                if self.courant().genre == "chaine":
                    description = self.avancer().texte
            for n in noms:
                t.champs.append(Champ(n.texte, type_champ, n.ligne, description, defaut))
            if self.est(";"):
                self.avancer()
        self.avancer()

    def type_champ(self, t: Type, noms: list[Jeton]) -> str:
        """The type of a field; in an option record, a record or an enumeration may be declared in place."""
        if t.options and self.est("enregistrement"):
            j = self.avancer()
            if len(noms) > 1:
                raise self.erreur("un enregistrement déclaré sur place n'a qu'un champ", j)
            imbrique = Type(f"{t.nom}.T{noms[0].texte}", "enregistrement", ligne=j.ligne, options=True, englobant=t)
            self.champs(imbrique)
            self.declarations.append(imbrique)
            return imbrique.nom
        if t.options and self.est("enumeration"):
            e = self.enumeration()
            self.declarations.append(e)
            return e.nom
        return self.nom("type du champ").texte

    def valeur(self) -> Valeur:
        j = self.courant()
        if j.genre in ("nombre", "chaine"):
            self.avancer()
            return Valeur(j.genre, j.texte, j.ligne)
        if j.genre == "nom" and j.texte not in MOTS_CLES:
            self.avancer()
            return Valeur("nom", j.texte, j.ligne)
        if self.est("["):
            self.avancer()
            v = Valeur("ensemble", "", j.ligne)
            if not self.est("]"):
                v.membres.append(self.membre())
                while self.est(","):
                    self.avancer()
                    v.membres.append(self.membre())
            self.attendre("]")
            return v
        raise self.erreur(f"valeur attendue, trouvé {self.decrire(j)}")

    def membre(self) -> Valeur:
        j = self.courant()
        if j.genre == "nombre" or (j.genre == "nom" and j.texte not in MOTS_CLES):
            self.avancer()
            return Valeur(j.genre, j.texte, j.ligne)
        raise self.erreur(f"membre d'ensemble attendu, trouvé {self.decrire(j)}")

    def enregistrement_options(self) -> Type:
        j = self.attendre("options")
        t = Type(self.nom("nom d'enregistrement d'options").texte, "enregistrement", ligne=j.ligne, options=True)
        if self.courant().genre == "chaine":
            t.nom_options = self.avancer().texte
        self.champs(t)
        return t

    def interface(self, notification: bool = False) -> Type:
        j = self.attendre("interface")
        t = Type(self.nom("nom d'interface").texte, "interface", ligne=j.ligne, notification=notification)
        self.corps_interface(t)
        return t

    def corps_interface(self, t: Type) -> None:
        """An interface's parent, GUID, security options and methods, up to its « fin »."""
        t.parent = "IInterface"
        if self.est(":"):
            self.avancer()
            t.parent = self.nom("interface parente").texte
        if self.courant().genre != "guid":
            raise self.erreur(f"GUID attendu ({{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}}), trouvé "
                              f"{self.decrire(self.courant())}")
        t.guid = self.avancer().texte.upper()
        t.autorisations = self.autorisations()
        while not self.est("fin"):
            t.methodes.append(self.methode())
        self.avancer()

    def methode(self) -> Methode:
        j = self.courant()
        if not (self.est("procedure") or self.est("fonction")):
            raise self.erreur(f"« procedure », « fonction » ou « fin » attendu, trouvé {self.decrire(j)}")
        fonction = self.avancer().texte == "fonction"
        nom = self.nom("nom de méthode").texte
        parametres: list[Parametre] = []
        if self.est("("):
            self.avancer()
            if not self.est(")"):
                parametres.extend(self.parametres())
                while self.est(";"):
                    self.avancer()
                    parametres.extend(self.parametres())
            self.attendre(")")
        resultat = None
        if fonction:
            self.attendre(":")
            resultat = self.nom("type du résultat").texte
        elif self.est(":"):
            raise self.erreur("une procédure n'a pas de résultat : déclarez-la « fonction »")
        return Methode(nom, parametres, resultat, j.ligne, self.autorisations())

    def autorisations(self) -> int:
        """The security options that an interface or a method demands: « autorisations » and a 32-bit mask."""
        if not self.est("autorisations"):
            return 0
        self.avancer()
        j = self.courant()
        valeur = int(j.texte, 16) if j.genre == "nombre" and j.texte.startswith("0x") else None
        if valeur is None and j.genre == "nombre" and j.texte.isdigit():
            valeur = int(j.texte)
        if valeur is None or valeur >= 2**32:
            raise self.erreur(f"masque d'autorisations attendu (entier de 32 bits, 0x8100 par exemple), trouvé "
                              f"{self.decrire(j)}")
        self.avancer()
        return valeur

    def parametres(self) -> list[Parametre]:
        debut = self.courant()
        modificateurs = []
        while any(self.est(m) for m in ("const", "var", "out", "adresse", "reference")):
            modificateurs.append(self.avancer().texte)
        drapeaux = 0
        for m in modificateurs:
            drapeaux |= {"const": DRAPEAU_CONST, "var": DRAPEAU_VAR, "out": DRAPEAU_OUT,
                         "adresse": DRAPEAU_ADRESSE, "reference": DRAPEAU_REFERENCE}[m]
        permis = ([], ["const"], ["var"], ["out"], ["adresse"], ["const", "reference"])
        if modificateurs not in permis:
            raise self.erreur(f"modificateurs « {' '.join(modificateurs)} » non permis (permis : const, var, out, "
                              f"const reference, adresse)", debut)
        noms = [self.nom("nom de paramètre")]
        while self.est(","):
            self.avancer()
            noms.append(self.nom("nom de paramètre"))
        self.attendre(":")
        ouvert = False
        if self.est("tableau"):
            self.avancer()
            self.attendre("de")
            ouvert = True
            drapeaux |= DRAPEAU_TABLEAU_OUVERT
            if modificateurs != ["const"]:
                raise self.erreur("un tableau ouvert se passe « const »", debut)
        type_parametre = self.nom("type du paramètre").texte
        return [Parametre(n.texte, type_parametre, drapeaux, ouvert) for n in noms]

    # Classes

    def classe(self) -> Type:
        """A class: its parent and interfaces, wire name and form, then its members and fields up to « fin »."""
        j = self.attendre("classe")
        t = Type(self.nom("nom de classe").texte, "classe", ligne=j.ligne)
        self.attendre(":")
        t.parent = self.nom("classe parente", externe=True).texte
        while self.est(","):
            self.avancer()
            virtuelle = self.est("virtual")
            if virtuelle:
                self.avancer()
            t.implemente.append((self.nom("interface implémentée").texte, virtuelle))
        t.nom_de_fil = self.chaine("nom de fil de la classe").texte
        if self.est("attributs"):
            self.avancer()
            t.attributs = True
        if self.est("non"):
            self.avancer()
            self.attendre("declaree")
            t.declaree = False
        while not self.est("fin"):
            if self.est("membre") and self.jetons[self.position + 1].genre in ("chaine", "nom"):
                t.membres.append(self.membre_cpp())
                continue
            self.champs_classe(t)
        self.avancer()
        return t

    def membre_cpp(self) -> Membre:
        """« membre » [protege | prive] "declaration": a member written in C++, public by default."""
        self.attendre("membre")
        acces = "public"
        if self.est("protege") or self.est("prive"):
            acces = "protected" if self.avancer().texte == "protege" else "private"
        return Membre(acces, self.chaine("membre C++").texte)

    def famille(self) -> Famille:
        """The members that the classes naming a parent or an interface share, up to « fin »."""
        j = self.attendre("famille")
        f = Famille(self.nom("classe ou interface de la famille", externe=True).texte, j.ligne)
        while not self.est("fin"):
            if not self.est("membre"):
                raise self.erreur(f"« membre » ou « fin » attendu, trouvé {self.decrire(self.courant())}")
            f.membres.append(self.membre_cpp())
        self.avancer()
        if not f.membres:
            raise self.erreur(f"la famille {f.nom} ne donne aucun membre", j)
        return f

    def champs_classe(self, t: Type) -> None:
        """One line of fields: names, type, then the attribute's name (attribute form), « tolerant », « prive »."""
        noms = [self.nom("nom de champ, « membre » ou « fin »")]
        while self.est(","):
            self.avancer()
            noms.append(self.nom("nom de champ"))
        self.attendre(":")
        type_champ = self.nom("type du champ").texte
        attribut = self.avancer().texte if self.courant().genre == "chaine" else None
        if attribut is not None and len(noms) > 1:
            raise self.erreur("un nom d'attribut ne se donne qu'à un champ")
        tolerant = self.est("tolerant")
        if tolerant:
            self.avancer()
        prive = self.est("prive")
        if prive:
            self.avancer()
        for n in noms:
            t.champs.append(Champ(n.texte, type_champ, n.ligne, attribut=attribut, tolerant=tolerant, prive=prive))
        if self.est(";"):
            self.avancer()
