"""The contract generator, in three steps: reading (lecture), checking
(verification), writing C++ (ecriture_*). The format of contract files is
described at the top of ../generateur_contrats.py, the command that the build
runs.
"""

from .erreurs import ErreurContrat
from .ligne_de_commande import contrats_lus, generer, principal

__all__ = ["ErreurContrat", "contrats_lus", "generer", "principal"]
