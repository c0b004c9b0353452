"""Helpers shared by the asset generators under tools/."""
