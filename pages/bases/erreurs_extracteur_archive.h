// The results with which a data server reports a failed extraction of an
// archive: a corrupted file, an archive of another base, a hosting number
// that does not match, and a file made by a newer version than the hosted
// one (TErreurExtracteurVersionNonSupportee, which names both versions).
// Each text is the class's own; DeclarerMetaInfosErreursExtracteurArchive
// declares the four classes to the serialisation catalogue so that a
// server's answer is read back with its class. The classes, their fields
// and their wire names are declared in erreurs_extracteur_archive.contrat.
//
//   DeclarerMetaInfosErreursExtracteurArchive();   // at start, before any call
//   IPtr<IResultat> r(Creer<TErreurExtracteurVersionNonSupportee>(fichier, hebergee));
//   r->GetTexte();   // "Le fichier a été généré avec une version supérieure (2025.1) ..."
#pragma once

#include "foundation/base/textes_ressources.h"
#include "pages/bases/erreurs_extracteur_archive_contrat.h"

#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurExtracteurArchiveInconnu, "Le contenu du fichier est corrompu");
OV_TEXTE_RESSOURCE(SErreurExtracteurArchiveIdent, "Le contenu de l'archive ne correspond pas à la base courante");
OV_TEXTE_RESSOURCE(SErreurExtracteurArchiveNumeroHebergement,
                   "Le numéro saisi lors de la génération des fichiers  n'est pas compatible avec votre n° "
                   "d'hébergement.");
OV_TEXTE_RESSOURCE(SErreurExtracteurVersionNonSupportee,
                   "Le fichier a été généré avec une version supérieure (%s) à celle qui est hébergée (%s).\r\n"
                   "Demandez à ce que l'on vous installe la dernière version dans « Mon compte > Changement de "
                   "version »");

}  // namespace orvane
